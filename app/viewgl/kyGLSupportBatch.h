// The fixed and pinned supports of a list gathered into one array per pair of materials: the drawing library
// sets the materials before every face, and each change costs a software renderer a draw of its own, so a few
// hundred supports took longer than the whole plate they hold. The supports are opaque and apart, so drawing
// the faces of one material together leaves the picture as it was, but where two faces meet at one depth.
#pragma once

#include <string>
#include <vector>

#include "app/view/kyDrawSink.h"
#include "tools/kyPoint.h"

class kyGLSupportBatch {
public:
    // False, and nothing kept, for the supports that the library draws with quadrics or lines.
    bool Add(const kyPoint& p, const std::string& restraints, const int suppressed[6], double size,
             const std::array<kyRGBA, 3>& faces);
    // Draws what was kept with the lighting on, and leaves the materials and the normal as the library would.
    void Flush();
    bool Empty() const { return m_Groups.empty(); }

private:
    struct Group {
        kyRGBA front{}, back{};
        std::vector<double> triangles, triangleNormals, quads, quadNormals;
    };
    Group& GroupOf(const kyRGBA& front, const kyRGBA& back);
    void Triangle(Group& g, kyPoint a, kyPoint b, kyPoint c);
    void Quad(Group& g, const kyPoint (&box)[8], int i, int j, int k, int l);
    void Plate(const kyPoint& centre, double size, const std::array<kyRGBA, 3>& faces);

    std::vector<Group> m_Groups;
    kyPoint m_LastNormal;
};
