/*
 * Collects vertices of one primitive kind at a time and draws each run from vertex arrays. Start
 * opens a run and flushes one of another kind, Vertex adds to it with the current normal and
 * texture coordinate, and Flush draws it and goes back to Kind::None. Lines take their own path:
 * ends are paired, Hold turns away repeats, and the rest are stored by width and merged when
 * drawn. The last run is drawn only if the caller flushes it.
 */
#include "app/viewgl/kyGLVertexBatch.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/viewgl/kyGLLineMerge.h"

namespace {

GLenum mode_of(kyGLVertexBatch::Kind k)
{
    switch (k) {
    case kyGLVertexBatch::Kind::Points:
        return GL_POINTS;
    case kyGLVertexBatch::Kind::Lines:
        return GL_LINES;
    case kyGLVertexBatch::Kind::Quads:
        return GL_QUADS;
    default:
        return GL_TRIANGLES;
    }
}

bool has_normals(kyGLVertexBatch::Kind k)
{
    return k == kyGLVertexBatch::Kind::Quads || k == kyGLVertexBatch::Kind::Triangles;
}

} // namespace

bool kyGLVertexBatch::Hold(const LineKey& key)
{
    // Checked before the search, so a free slot is always there to end the probing. Sizes are 64
    // and its doublings, which lets size - 1 serve as a mask; the 33rd line takes the table from
    // 64 to 128.
    if (2 * (m_Keys.size() + 1) > m_Slots.size()) {
        // Twice the size, every key in again: the table stays at most half full.
        std::vector<Slot> old;
        old.swap(m_Slots);
        m_Slots.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
        const std::size_t mask = m_Slots.size() - 1;
        for (const Slot& s : old)
            if (s.key != 0) {
                // The stored hash places the slot again without reading its key, and no comparison
                // is needed because the keys are already distinct.
                std::size_t i = s.hash & mask;
                while (m_Slots[i].key != 0)
                    i = (i + 1) & mask;
                m_Slots[i] = s;
            }
    }
    // The coordinates' hash carries their low bits, which round numbers leave zero: mixed, so that the slots'
    // index bits spread.
    std::uint64_t hash = kyglHashCoordinates(key.v.data(), key.v.size());
    hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdull;
    hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t i = hash & mask;
    // The hashes are compared first, so the seven doubles of a key are read only on a likely
    // match.
    for (; m_Slots[i].key != 0; i = (i + 1) & mask)
        if (m_Slots[i].hash == hash && m_Keys[m_Slots[i].key - 1] == key)
            return false;
    m_Keys.push_back(key);
    m_Slots[i] = {hash, static_cast<std::uint32_t>(m_Keys.size())};
    return true;
}

void kyGLVertexBatch::Start(Kind kind)
{
    // The same kind again continues the run, so an unpaired line end must be dropped first or it
    // would pair with the next vertex. The flush here uses the default widthAfter of 1.
    if (kind != m_Kind)
        Flush();
    m_Kind = kind;
}

void kyGLVertexBatch::Vertex(const kyPoint& p)
{
    if (m_Kind == Kind::Lines) {
        if (!m_bLineStarted) {
            m_LineStart = p;
            m_bLineStarted = true;
            return;
        }
        m_bLineStarted = false;
        const kyPoint& a = m_LineStart;
        std::array<double, 6> ends = {a.x, a.y, a.z, p.x, p.y, p.z};
        // Ends compare by x, then y, then z: a line from (1,0,0) to (0,0,0) gets the key of its
        // reverse. Only the key is turned round; the line is stored as it was given.
        if (std::array<double, 3>{p.x, p.y, p.z} < std::array<double, 3>{a.x, a.y, a.z})
            ends = {p.x, p.y, p.z, a.x, a.y, a.z};
        const LineKey key{{m_fLineWidth, ends[0], ends[1], ends[2], ends[3], ends[4], ends[5]}};
        if (Hold(key)) {
            std::vector<double>& lines = m_Lines[m_fLineWidth];
            lines.insert(lines.end(), {a.x, a.y, a.z, p.x, p.y, p.z});
        }
        return;
    }
    m_Xyz.insert(m_Xyz.end(), {p.x, p.y, p.z});
    // Normals and texture coordinates stay in step with the vertices, one entry for each, because
    // the arrays are drawn by a common index.
    if (has_normals(m_Kind))
        m_Normals.insert(m_Normals.end(), {m_Normal.x, m_Normal.y, m_Normal.z});
    if (m_Kind == Kind::Triangles)
        m_Tex.push_back(m_dTex);
}

void kyGLVertexBatch::DropLast()
{
    // Only a waiting first end can be dropped; a completed line is already stored and stays.
    if (m_Kind == Kind::Lines) {
        m_bLineStarted = false;
        return;
    }
    if (m_Xyz.empty())
        return;
    m_Xyz.resize(m_Xyz.size() - 3);
    if (!m_Normals.empty())
        m_Normals.resize(m_Normals.size() - 3);
    if (!m_Tex.empty())
        m_Tex.pop_back();
}

void kyGLVertexBatch::Flush(float widthAfter)
{
    if (m_Kind == Kind::Lines) {
        bool widths = false;
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        // The map runs by ascending width, so -1 comes before any glLineWidth call has changed the
        // inherited width.
        for (const auto& [width, lines] : m_Lines) {
            if (lines.empty())
                continue;
            const std::vector<double> xyz = kyglMergeCollinearLines(lines);
            if (width >= 0.0f) {
                glLineWidth(width);
                widths = true;
            }
            glVertexPointer(3, GL_DOUBLE, 0, xyz.data());
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(xyz.size() / 3));
        }
        glPopClientAttrib();
        if (widths && widthAfter >= 0.0f)
            glLineWidth(widthAfter);
        // These go together: a slot refers to a key, and a key left behind would keep its line out
        // of the next run.
        m_Lines.clear();
        m_Keys.clear();
        m_Slots.clear();
        m_bLineStarted = false;
        m_Kind = Kind::None;
        return;
    }
    if (m_Xyz.empty()) {
        m_Kind = Kind::None;
        return;
    }
    const bool normals = has_normals(m_Kind), tex = m_Kind == Kind::Triangles;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, m_Xyz.data());
    if (normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_DOUBLE, 0, m_Normals.data());
    }
    if (tex) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(1, GL_DOUBLE, 0, m_Tex.data());
    }
    glDrawArrays(mode_of(m_Kind), 0, static_cast<GLsizei>(m_Xyz.size() / 3));
    glPopClientAttrib();
    // A vertex array leaves the current attributes undefined; the lists after this one may rely on them.
    if (normals)
        glNormal3dv(&m_Normals[m_Normals.size() - 3]);
    if (tex)
        glTexCoord1d(m_Tex.back());
    m_Xyz.clear();
    m_Normals.clear();
    m_Tex.clear();
    m_Kind = Kind::None;
}
