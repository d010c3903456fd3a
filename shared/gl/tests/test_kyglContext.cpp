// Context set-up and the error report under an off-screen context; what the host is told.
#include <gtest/gtest.h>

#include "shared/gl/kyglInfo.h"
#include "testsupport/gl/kyOffscreenGL.h"
#include "tools/kvsHost.h"

TEST(GlContext, SoftwareContextIsMadeAndNamed)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    host.WriteProfileInt("Display", "PixelIndex", 1);
    kyOSMesaDevice dc(8, 8);
    std::string text;
    ASSERT_EQ(kyglSetPixelFormat(text, dc), 1);
    EXPECT_TRUE(dc.Format().bSoftware);
    EXPECT_EQ(dc.Format().depthBits, 16);
    kyglRC rc = nullptr;
    ASSERT_EQ(kyglCreateRC(rc, dc, &text), 1);
    EXPECT_NE(rc, nullptr);
    EXPECT_EQ(text, "Generic (GEN).  Pixel Format = 1.");
    std::cout << "driver: " << text << " (" << glGetString(GL_RENDERER) << ")\n";
    kyglDestroyRC(rc, dc);
    EXPECT_EQ(rc, nullptr);
    EXPECT_EQ(dc.contextsAlive, 0);
    kyglDestroyRC(rc, dc); // a null handle is left alone
    EXPECT_TRUE(host.messages.empty());
}

TEST(GlContext, FailedContextWarnsThroughTheHost)
{
    struct Case {
        const char* name;
        bool failCreate, failCurrent, handleKept;
    };
    for (const Case c : {Case{"not created", true, false, false}, Case{"not made current", false, true, true}}) {
        SCOPED_TRACE(c.name);
        kyRecordingHost host;
        kyScopedHost scoped(host);
        kyOSMesaDevice dc(8, 8);
        dc.bFailCreate = c.failCreate;
        dc.bFailMakeCurrent = c.failCurrent;
        std::string text;
        ASSERT_EQ(kyglSetPixelFormat(text, dc), 1);
        kyglRC rc = nullptr;
        EXPECT_EQ(kyglCreateRC(rc, dc, &text), 0);
        EXPECT_EQ(rc != nullptr, c.handleKept);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, "Warning");
        EXPECT_EQ(host.messages[0].text, "There seems to be a problem in your graphics driver.\nTo correct this, "
                                         "please try to run the menu Help->Disable Hardware Acceleration.");
        EXPECT_EQ(host.messages[0].buttons, kyMB_OK);
        kyglDestroyRC(rc, dc);
        EXPECT_EQ(dc.contextsAlive, 0);
    }
}

TEST(GlContext, CheckErrorReportsTheOldestErrorOfTheTable)
{
    kyOffscreenGL gl;
    ASSERT_TRUE(gl.IsCurrent());
    kyRecordingHost host;
    kyScopedHost scoped(host);
    EXPECT_EQ(kyglCheckError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(host.messages.empty());

    glEnable(0x1234); // GL_INVALID_ENUM
    glPopMatrix();    // GL_STACK_UNDERFLOW, pending behind the first
    EXPECT_EQ(kyglCheckError(), static_cast<GLenum>(GL_INVALID_ENUM));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "An unacceptable value is specified for an enumerated argument.");
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(kyglCheckError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST(GlContext, ScopedHelpersPairTheirCalls)
{
    kyOffscreenGL gl;
    ASSERT_TRUE(gl.IsCurrent());
    const GLuint list = glGenLists(1);
    {
        kyglNewListHelper recording(list);
        GLint mode = 0;
        glGetIntegerv(GL_LIST_MODE, &mode);
        EXPECT_EQ(mode, GL_COMPILE);
        kyglLineHelper lines;
        glVertex2d(0, 0);
        glVertex2d(10, 10);
    }
    GLint index = -1;
    glGetIntegerv(GL_LIST_INDEX, &index);
    EXPECT_EQ(index, 0);
    {
        kyglAttriHelper saved(GL_CURRENT_BIT);
        glColor3d(1, 0, 0);
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 1.0f); // white again
    const auto prims = gl.Feedback([&] { glCallList(list); });
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_TRUE(prims[0].token == GL_LINE_TOKEN || prims[0].token == GL_LINE_RESET_TOKEN);
    EXPECT_NEAR(prims[0].vertices[1].x, 10, 1e-3);
    glDeleteLists(list, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, InformationNamesTheContextsVendorRendererAndVersions)
{
    kyOffscreenGL context(8, 8);
    ASSERT_TRUE(context.IsCurrent());
    const std::string info = kyglInformationText();
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_EQ(info.rfind("Video card vendor: ", 0), 0u) << info;
    EXPECT_NE(info.find("\nRenderer: " + renderer + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nOpenGL version: "), std::string::npos);
    const auto glu = info.find("\nGLU version: ");
    ASSERT_NE(glu, std::string::npos);
    EXPECT_GT(info.size(), glu + 14) << "GLU names its version";
}
