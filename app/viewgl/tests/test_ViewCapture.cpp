// Capture Current Image off screen: the view painted under OSMesa, read back and saved as JPG files beside the
// model, each index once in the model's image list.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell/CMainDoc.h"
#include "app/tests/kyViewTesting.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "app/viewgl/kyViewCapture.h"
#include "shared/gl/kyglFont.h"
#include "testsupport/gl/kyOffscreenGL.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

struct GLWindow : kyTestViewWindow {
    kyGLDrawSink* gl = nullptr;
    kyDrawSink* BeginDrawing() override { return gl; }
};

// The frame size of a baseline JPG: (width, height), or (0, 0) when the bytes are no JPG.
std::pair<int, int> JpegSize(const std::string& bytes)
{
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return {0, 0};
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && static_cast<unsigned char>(bytes[i + 1]) == 0xC0) {
            auto u16 = [&](std::size_t k) {
                return static_cast<unsigned char>(bytes[k]) * 256 + static_cast<unsigned char>(bytes[k + 1]);
            };
            return {u16(i + 7), u16(i + 5)};
        }
    return {0, 0};
}

std::vector<std::string> Suffixes(const CMainDoc& doc)
{
    std::vector<std::string> s;
    for (const ViewImageInfo& i : doc.m_ViewImages)
        s.push_back(i.suffix);
    return s;
}

TEST(ViewCapture, CapturesTakeTheFirstFreeIndexAndKeepOneRecordEach)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    kyTestFolder folder;
    const int w = 240, h = 160;
    kyOffscreenGL context(w, h);
    ASSERT_TRUE(context.IsCurrent());
    kyGLDrawSink sink;
    ASSERT_TRUE(sink.Create());
    GLWindow window;
    window.gl = &sink;
    CMainDoc doc;
    ASSERT_TRUE(
        doc.OpenModelFile((std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / "portal-frame.kxm").string()));
    doc.m_strPath = (folder.path() / "frame").string();
    doc.m_ViewImages.clear();
    CMainViewCore view(doc, &window);
    view.SetClientSize(w, h);
    view.InitViewSetting(nullptr);
    view.ZoomExtent();
    view.BuildDisplayLists(DisplayLayer::All);
    view.Paint(sink);
    doc.SetModifiedFlag(false);

    const auto file = [&](int i) { return folder.path() / ("frame_" + std::to_string(i) + ".jpg"); };
    EXPECT_EQ(CaptureCurrentImage(doc), 0);
    EXPECT_EQ(CaptureCurrentImage(doc), 1);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        // The whole window: the view's viewport reaches a pixel past each of its edges.
        EXPECT_EQ(JpegSize(kyTestFolder::read(file(i))), std::make_pair(w, h));
    }
    EXPECT_EQ(Suffixes(doc), (std::vector<std::string>{"_0.jpg", "_1.jpg"}));
    EXPECT_FALSE(doc.IsModified()); // the list is saved with the model, but a capture is no edit

    // The first file gone: its index comes back, with its record replaced rather than repeated.
    doc.m_ViewImages[0].caption = "old caption";
    std::filesystem::remove(file(0));
    EXPECT_EQ(FreeCaptureIndex(doc.m_strPath), 0);
    EXPECT_EQ(CaptureCurrentImage(doc), 0);
    EXPECT_EQ(Suffixes(doc), (std::vector<std::string>{"_0.jpg", "_1.jpg"}));
    EXPECT_EQ(doc.m_ViewImages[0].caption, "");
    EXPECT_EQ(CaptureCurrentImage(doc), 2);
    EXPECT_TRUE(host.messages.empty());

    // Every name taken: the capture says so and writes nothing.
    for (int i = 3; i < kCaptureSlots; ++i)
        folder.write(file(i).filename().string(), "x");
    EXPECT_EQ(FreeCaptureIndex(doc.m_strPath), -1);
    const auto before = doc.m_ViewImages;
    EXPECT_EQ(CaptureCurrentImage(doc), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("no free slot"), std::string::npos) << host.messages[0].text;
    EXPECT_EQ(doc.m_ViewImages, before);
    EXPECT_FALSE(std::filesystem::exists(file(kCaptureSlots)));
    sink.Destroy();
}

TEST(ViewCapture, FileNamesFollowTheModelPath)
{
    EXPECT_EQ(CaptureFileName("/models/frame", 7), "/models/frame_7.jpg");
    CMainDoc doc;
    doc.m_ViewImages = {{"_3.jpg", "kept"}};
    RecordCapture(doc, 4);
    RecordCapture(doc, 3);
    EXPECT_EQ(Suffixes(doc), (std::vector<std::string>{"_3.jpg", "_4.jpg"}));
}

} // namespace
