/*
 * Saves the picture of the current OpenGL context as a numbered JPEG file beside the model and
 * lists it in the document. CaptureCurrentImage reads the pixels, takes the first free index,
 * encodes and writes the file, and calls RecordCapture last, so that a failure at any step leaves
 * the image list unchanged. The file name and the recorded suffix are built separately and must
 * keep the same ending.
 */
#include "app/viewgl/kyViewCapture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "shared/gl/kyglContour.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

std::string CaptureFileName(const std::string& base, int index)
{
    return kyFormat("%s_%d", base.c_str(), index) + ".jpg";
}

int FreeCaptureIndex(const std::string& base)
{
    // Gaps are filled first: with _0 and _2 on disk the result is 1.
    for (int i = 0; i < kCaptureSlots; ++i)
        if (!std::ifstream(CaptureFileName(base, i), std::ios::binary).is_open())
            return i;
    return -1;
}

void RecordCapture(CMainDoc& doc, int index)
{
    const ViewImageInfo image{kyFormat("_%d.jpg", index), std::string()};
    auto& images = doc.m_ViewImages;
    const auto same =
        std::find_if(images.begin(), images.end(), [&](const ViewImageInfo& i) { return i.suffix == image.suffix; });
    // A record can outlast its file, in which case the index is free again and the new capture
    // takes over the old record.
    if (same == images.end())
        images.push_back(image);
    else
        *same = image;
}

namespace {

void Tell(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only here, so a full disk can show up in fclose alone.
    // Closing before the test also means the file is no longer open when it is removed.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    // A half-written file would hold its index against the next capture.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return false;
}

} // namespace

int CaptureCurrentImage(CMainDoc& doc)
{
    int width = 0, height = 0;
    const auto pixels = ReadRGBAFromScreen(width, height, doc.m_nPrintBackground != 0, doc.m_Colors[0]);
    if (!pixels)
        return -1;
    const int index = FreeCaptureIndex(doc.m_strPath);
    if (index < 0) {
        Tell(kyFormat("There is no free slot for another image: %s to %s already exist.\nDelete some of them, or "
                      "all with File > Delete All Images, and capture again.",
                      CaptureFileName(doc.m_strPath, 0).c_str(),
                      CaptureFileName(doc.m_strPath, kCaptureSlots - 1).c_str()));
        return -1;
    }
    kyImage image;
    if (!CreateImageFromARGB(image, width, height, pixels.get())) {
        Tell("Error creating image from RGBA buffer");
        return -1;
    }
    std::vector<unsigned char> jpeg;
    std::string why;
    // The file is opened only once the encoding has succeeded, so a failed encoding leaves nothing
    // on disk.
    if (!kyEncodeJpeg(image, 90, jpeg, why) || !WriteFile(CaptureFileName(doc.m_strPath, index), jpeg)) {
        Tell("Error saving JPG file");
        return -1;
    }
    RecordCapture(doc, index);
    return index;
}
