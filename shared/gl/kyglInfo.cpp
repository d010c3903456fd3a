#include "shared/gl/kyglInfo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "tools/kvsText.h"

namespace {

const char* text(const GLubyte* s)
{
    // No context current gives no strings, which the box shows as empty.
    return s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace

std::string kyglInformationText()
{
    return kyFormat("Video card vendor: %s\nRenderer: %s\nOpenGL version: %s\nGLU version: %s",
                    text(glGetString(GL_VENDOR)), text(glGetString(GL_RENDERER)), text(glGetString(GL_VERSION)),
                    text(gluGetString(GLU_VERSION)));
}
