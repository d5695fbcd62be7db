#version 150
// Pass-through: depth only.
void main() {}
