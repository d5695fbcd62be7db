#version 150
// Pass-through: a constant colour.
out vec4 fragColor;
void main() { fragColor = vec4(0.5); }
