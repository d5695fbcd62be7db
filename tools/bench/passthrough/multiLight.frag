#version 150
#extension GL_ARB_explicit_attrib_location : require
// Pass-through: both outputs of the lit program, constant.
layout(location = 0) out vec4 sceneColor;
layout(location = 1) out vec4 brightColor;
void main() { sceneColor = vec4(0.5); brightColor = vec4(0.0); }
