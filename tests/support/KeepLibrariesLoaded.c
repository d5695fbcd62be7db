/* Sanitizer builds only: keeps every shared library loaded until exit, so that LeakSanitizer still sees the
   globals through which SDL's and Mesa's dynamically loaded libraries hold their own memory. */
#include <dlfcn.h>

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
