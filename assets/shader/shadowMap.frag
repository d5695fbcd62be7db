#version 150
// The shadow faces keep depth only; there is no colour to write.

void main()
{
}
