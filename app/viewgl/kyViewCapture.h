// File > Captures > Capture Current Image: the picture of the current OpenGL context saved as a JPG file
// beside the model, <model>_<i>.jpg with the first free i of 0 to 99, and kept in the model's image list.
#pragma once

#include <string>

class CMainDoc;

inline constexpr int kCaptureSlots = 100;

// The capture file of index i of the model whose path without extension is `base`.
std::string CaptureFileName(const std::string& base, int index);
// The first index whose file cannot be opened for reading; -1 when all are taken.
int FreeCaptureIndex(const std::string& base);
// The document's image record of index i: a record of the same index is replaced, not repeated.
void RecordCapture(CMainDoc& doc, int index);

// Reads the current context back (the background white when the document prints it so) and saves it.
// Failures are told through the host and leave the document as it was. The index written, or -1.
int CaptureCurrentImage(CMainDoc& doc);
