#version 150
// Pass-through: the unit quad stretched over the viewport.
in vec4 position;
void main() { gl_Position = vec4(position.xy * 2.0 - 1.0, 0.0, 1.0); }
