// What the current OpenGL context says of itself, for the program's OpenGL information box.
#pragma once

#include <string>

// "Video card vendor: ...\nRenderer: ...\nOpenGL version: ...\nGLU version: ..." of the current context.
std::string kyglInformationText();
