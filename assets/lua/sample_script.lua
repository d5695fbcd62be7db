-- The start-up script: a greeting from the interpreter.
print("Hello from " .. _VERSION .. ", deep below the ground.")
