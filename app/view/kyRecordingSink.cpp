/*
 * Turns drawing calls into kyDrawOp records that can be read back afterwards. Each call goes
 * through Add, which picks the destination: the list opened by NewList, or the paint sequence
 * while no list is open. Add also stamps the record with the current colour and line width, and
 * the calling method then fills in its own arguments. The load symbols and local axes also compute
 * points, which they both record and return. The query methods search the records, and Segments
 * and Points rebuild primitives from the Begin, Vertex and End sequence.
 */
#include "app/view/kyRecordingSink.h"

#include "tools/kvsText.h"
#include "tools/kyException.h"

// Drops the recordings only. The current colour, the open list and the size of the kept frame
// carry over, so RestoreFrame can still succeed afterwards.
void kyRecordingSink::Reset()
{
    m_Lists.clear();
    m_Compiles.clear();
    m_Paint.clear();
}

int kyRecordingSink::Compiles(DisplayListSlot s) const
{
    // A slot that was never compiled has no entry and counts as 0; the lookup adds none.
    const auto it = m_Compiles.find(static_cast<int>(s));
    return it == m_Compiles.end() ? 0 : it->second;
}

std::set<int> kyRecordingSink::CompiledSlots() const
{
    std::set<int> slots;
    for (const auto& [slot, count] : m_Compiles)
        if (count > 0)
            slots.insert(slot);
    return slots;
}

const std::vector<kyDrawOp>& kyRecordingSink::List(DisplayListSlot s) const
{
    // The shared empty vector gives the returned reference something to refer to when the slot has
    // no list. A reference to a real list shows new contents once the slot is compiled again.
    static const std::vector<kyDrawOp> none;
    const auto it = m_Lists.find(static_cast<int>(s));
    return it == m_Lists.end() ? none : it->second;
}

// Pairs vertices as GL_LINES does: V0 V1 V2 V3 give the segments V0-V1 and V2-V3, not a connected
// strip. Vertices in a points block, or outside a block, are skipped.
std::vector<kyRecordedSegment> kyRecordingSink::Segments(DisplayListSlot s) const
{
    std::vector<kyRecordedSegment> out;
    bool lines = false;
    // Points into the list itself, which stays valid because the loop never changes the list.
    const kyDrawOp* first = nullptr;
    for (const kyDrawOp& op : List(s)) {
        if (op.kind == kyDrawOp::Begin) {
            lines = !op.flag;
            // Forgets an unpaired vertex of the block before, so that it cannot join up with the
            // first vertex of this one.
            first = nullptr;
        } else if (op.kind == kyDrawOp::End) {
            lines = false;
        } else if (op.kind == kyDrawOp::Vertex && lines) {
            if (!first) {
                first = &op;
            } else {
                // Colour and width come from the second vertex: a red start and a blue end are
                // reported as a blue segment.
                out.push_back({first->points[0], op.points[0], op.color, op.lineWidth});
                first = nullptr;
            }
        }
    }
    return out;
}

std::vector<kyRecordedPoint> kyRecordingSink::Points(DisplayListSlot s) const
{
    std::vector<kyRecordedPoint> out;
    bool points = false;
    for (const kyDrawOp& op : List(s)) {
        // Begin stores true in its flag for a points block, the opposite of the test in Segments.
        if (op.kind == kyDrawOp::Begin)
            points = op.flag;
        else if (op.kind == kyDrawOp::End)
            points = false;
        else if (op.kind == kyDrawOp::Vertex && points)
            out.push_back({op.points[0], op.color});
    }
    return out;
}

std::vector<kyDrawOp> kyRecordingSink::Calls(DisplayListSlot s, kyDrawOp::Kind kind) const
{
    std::vector<kyDrawOp> out;
    for (const kyDrawOp& op : List(s))
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// Looks at the paint pass only, so a CallList recorded inside a list is not reported. A slot
// called twice appears twice.
std::vector<int> kyRecordingSink::CalledLists() const
{
    std::vector<int> out;
    for (const kyDrawOp& op : m_Paint)
        if (op.kind == kyDrawOp::CallList)
            out.push_back(op.slot);
    return out;
}

// The returned reference lets the caller fill in its arguments, but it holds only until the next
// Add to the same sequence, which may move the records. Finish one record before adding another.
kyDrawOp& kyRecordingSink::Add(kyDrawOp::Kind kind)
{
    // Indexing creates the list if it is not there yet; slot 0 counts as an open list, since only
    // a negative number means none.
    std::vector<kyDrawOp>& ops = m_nCurrent >= 0 ? m_Lists[m_nCurrent] : m_Paint;
    // The initializer follows the member order of kyDrawOp, so a field added in the middle of that
    // struct must be added here too.
    ops.push_back(kyDrawOp{kind, {}, m_Color, m_LineWidths.empty() ? 0.0 : m_LineWidths.back(), {}, {}, false, -1, {}});
    return ops.back();
}

void kyRecordingSink::NewList(DisplayListSlot slot)
{
    // A list inside a list is a fault of the builder order, which OpenGL would refuse too.
    if (m_nCurrent >= 0)
        throw kyException(kyFormat("list %d begun inside list %d", static_cast<int>(slot), m_nCurrent));
    // From here on Add writes to this slot. The old contents go, so a list holds its last
    // compilation only, while the counter keeps growing and also counts a list that stays empty.
    m_nCurrent = static_cast<int>(slot);
    m_Lists[m_nCurrent].clear();
    ++m_Compiles[m_nCurrent];
    // Widths pushed before the list must not show up in its records.
    m_LineWidths.clear();
}

void kyRecordingSink::EndList()
{
    // Later calls go to the paint sequence again, and a push left without its pop inside the list
    // does not reach them.
    m_nCurrent = -1;
    m_LineWidths.clear();
}

void kyRecordingSink::Color(const kyRGB& c)
{
    // Set before Add, so that the Color record already carries the new colour. It stays current
    // across lists until the next Color call; this overload makes it opaque.
    m_Color = {c[0], c[1], c[2], 1.0};
    Add(kyDrawOp::Color);
}

void kyRecordingSink::Color(const kyRGBA& c)
{
    m_Color = {c[0], c[1], c[2], c[3]};
    Add(kyDrawOp::Color);
}

void kyRecordingSink::Begin(kyPrimitive p)
{
    // Only the distinction between points and everything else is kept, and Segments reads
    // everything else as line pairs.
    Add(kyDrawOp::Begin).flag = p == kyPrimitive::Points;
}

void kyRecordingSink::Vertex(const kyPoint& p)
{
    Add(kyDrawOp::Vertex).points = {p};
}

void kyRecordingSink::End()
{
    Add(kyDrawOp::End);
}

void kyRecordingSink::Polygon(const std::vector<kyPoint>& points)
{
    Add(kyDrawOp::Polygon).points = points;
}

void kyRecordingSink::PushLineWidth(double width)
{
    // Pushed before Add, so the record of the push already shows the new width.
    m_LineWidths.push_back(width);
    Add(kyDrawOp::PushLineWidth).values = {width};
}

void kyRecordingSink::PopLineAttributes()
{
    // Popped before Add, so the record shows the width that applies again: after pushes of 2 and
    // 3, the first pop is recorded with 2. A pop without a push is recorded but changes nothing.
    if (!m_LineWidths.empty())
        m_LineWidths.pop_back();
    Add(kyDrawOp::PopLineAttributes);
}

void kyRecordingSink::Lighting(bool on)
{
    Add(kyDrawOp::Lighting).flag = on;
}

void kyRecordingSink::CullBackFaces(bool on)
{
    Add(kyDrawOp::CullBackFaces).flag = on;
}

void kyRecordingSink::Material(bool front, const kyRGBA& c)
{
    kyDrawOp& op = Add(kyDrawOp::Material);
    op.flag = front;
    op.values = {c[0], c[1], c[2], c[3]};
}

void kyRecordingSink::Quad(const kyPoint (&corners)[4], double shrink)
{
    kyDrawOp& op = Add(kyDrawOp::Quad);
    op.points.assign(corners, corners + 4);
    op.values = {shrink};
}

namespace {

// Flattens the face colours onto the end of the values, face by face. The callers append them
// last, so the scalars in front keep fixed indexes.
template <std::size_t N> void append_faces(std::vector<double>& values, const std::array<kyRGBA, N>& faces)
{
    for (const kyRGBA& f : faces)
        values.insert(values.end(), f.begin(), f.end());
}

} // namespace

void kyRecordingSink::ShellPlate(const kyPoint (&corners)[4], double angle, double thickness, double shrink,
                                 const std::array<kyRGBA, 6>& faces)
{
    kyDrawOp& op = Add(kyDrawOp::ShellPlate);
    op.points.assign(corners, corners + 4);
    // Face colours start at index 3.
    op.values = {angle, thickness, shrink};
    append_faces(op.values, faces);
}

void kyRecordingSink::Brick(const kyPoint (&points)[8], const std::array<kyRGBA, 3>& faces, double shrink)
{
    kyDrawOp& op = Add(kyDrawOp::Brick);
    op.points.assign(points, points + 8);
    op.values = {shrink};
    append_faces(op.values, faces);
}

void kyRecordingSink::Support(const kyPoint& p, const std::string& restraints, const std::array<int, 6>& suppressed,
                              double size, const std::array<kyRGBA, 3>& faces, const kyRGB& line)
{
    kyDrawOp& op = Add(kyDrawOp::Support);
    op.points = {p};
    op.text = restraints;
    // Layout: size at 0, line colour at 1 to 3, the six suppressed entries at 4 to 9, face colours
    // from 10.
    op.values = {size, line[0], line[1], line[2]};
    for (int s : suppressed)
        op.values.push_back(s);
    append_faces(op.values, faces);
}

void kyRecordingSink::Spring(const kySpring& spring, const kyPoint& p, double size, double size2)
{
    kyDrawOp& op = Add(kyDrawOp::Spring);
    op.points = {p};
    // The number is stored as a double because all numeric arguments share one vector.
    op.values = {size, size2, static_cast<double>(spring.number)};
    op.text = spring.dofFlags;
}

void kyRecordingSink::CoupledSpring(const kyCoupledSpring& spring, const kyPoint& p, double size, double size2)
{
    kyDrawOp& op = Add(kyDrawOp::CoupledSpring);
    op.points = {p};
    op.values = {size, size2, static_cast<double>(spring.number)};
}

void kyRecordingSink::MultiDofConstraint(const kyPoint& p, double size, const kyRGB& c)
{
    kyDrawOp& op = Add(kyDrawOp::MultiDofConstraint);
    op.points = {p};
    op.values = {size, c[0], c[1], c[2]};
}

void kyRecordingSink::Release(const kyRels& releases, const kyPoint& end1, const kyPoint& end2,
                              const kyPoint (&axes)[3], double size)
{
    kyDrawOp& op = Add(kyDrawOp::Release);
    op.points = {end1, end2, axes[0], axes[1], axes[2]};
    op.values = {size, static_cast<double>(releases.number)};
    // Both ends' flags run together in one string, so those of end 2 begin where the length of end
    // 1's flags ends.
    op.text = releases.end1_Flag + releases.end2_Flag;
}

void kyRecordingSink::MemberSolid(const kyPoint& a, const kyPoint& b, const kyPoint (&axes)[3],
                                  const kyMemberSolidShape& section, double fraction,
                                  const std::array<kyRGBA, 6>& faces)
{
    kyDrawOp& op = Add(kyDrawOp::MemberSolid);
    op.points = {a, b, axes[0], axes[1], axes[2]};
    // The slot field holds the shape here and names no display list.
    op.slot = static_cast<int>(section.shape);
    op.flag = section.hollow;
    op.values.assign(section.dims.begin(), section.dims.end());
    op.values.push_back(fraction);
    append_faces(op.values, faces);
}

void kyRecordingSink::Text(int flags, const kyPoint& p, const std::string& text)
{
    kyDrawOp& op = Add(kyDrawOp::Text);
    op.points = {p};
    op.values = {static_cast<double>(flags)};
    op.text = text;
}

void kyRecordingSink::ContourTexture(int bands, bool grey)
{
    kyDrawOp& op = Add(kyDrawOp::ContourTexture);
    op.values = {static_cast<double>(bands)};
    op.flag = grey;
}

void kyRecordingSink::Texture1D(bool on)
{
    Add(kyDrawOp::Texture1D).flag = on;
}

// Shares the Contour kind with Contour8; the number of points, 4 or 8, tells them apart. The
// corner values start at index 2 in both.
void kyRecordingSink::Contour4(double upper, double lower, const kyPoint (&points)[4], const double (&values)[4])
{
    kyDrawOp& op = Add(kyDrawOp::Contour);
    op.points.assign(points, points + 4);
    op.values = {upper, lower};
    op.values.insert(op.values.end(), values, values + 4);
}

void kyRecordingSink::Contour8(double upper, double lower, const kyPoint (&points)[8], const double (&values)[8])
{
    kyDrawOp& op = Add(kyDrawOp::Contour);
    op.points.assign(points, points + 8);
    op.values = {upper, lower};
    op.values.insert(op.values.end(), values, values + 8);
}

void kyRecordingSink::SetupState()
{
    Add(kyDrawOp::SetupState);
}

void kyRecordingSink::QuickFrame(bool on)
{
    Add(kyDrawOp::QuickFrame).flag = on;
}

void kyRecordingSink::Clear(const kyRGBA& background)
{
    Add(kyDrawOp::Clear).values = {background[0], background[1], background[2], background[3]};
}

void kyRecordingSink::SetTransform(const kyMatrix4& projection, const kyMatrix4& modelview,
                                   const std::array<int, 4>& viewport)
{
    kyDrawOp& op = Add(kyDrawOp::SetTransform);
    // The matrices fill indexes 0 to 15 and 16 to 31, the viewport 32 to 35.
    op.values.assign(projection.begin(), projection.end());
    op.values.insert(op.values.end(), modelview.begin(), modelview.end());
    op.values.insert(op.values.end(), viewport.begin(), viewport.end());
}

void kyRecordingSink::AxisCube(double size)
{
    Add(kyDrawOp::AxisCube).values = {size};
}

void kyRecordingSink::PointSize(double size)
{
    Add(kyDrawOp::PointSize).values = {size};
}

void kyRecordingSink::LineWidth(double width)
{
    // Recorded as a call only. The width stamped on later records still comes from PushLineWidth.
    Add(kyDrawOp::LineWidth).values = {width};
}

void kyRecordingSink::Blend(bool on)
{
    Add(kyDrawOp::Blend).flag = on;
}

void kyRecordingSink::PolygonOffsetFill(bool on)
{
    Add(kyDrawOp::PolygonOffsetFill).flag = on;
}

void kyRecordingSink::PolygonOutline(bool on)
{
    Add(kyDrawOp::PolygonOutline).flag = on;
}

void kyRecordingSink::DepthTest(bool on)
{
    Add(kyDrawOp::DepthTest).flag = on;
}

void kyRecordingSink::CallList(DisplayListSlot slot)
{
    Add(kyDrawOp::CallList).slot = static_cast<int>(slot);
}

void kyRecordingSink::CoverHighlight(int kind)
{
    // The slot field carries the kind, as it does in DrawUncovered, so these records must be told
    // from CallList by their own kind.
    Add(kyDrawOp::CoverHighlight).slot = kind;
}

void kyRecordingSink::DrawUncovered(int kind)
{
    Add(kyDrawOp::DrawUncovered).slot = kind;
}

void kyRecordingSink::OverHighlight(bool on)
{
    Add(kyDrawOp::OverHighlight).flag = on;
}

void kyRecordingSink::DepthWrite(bool on)
{
    Add(kyDrawOp::DepthWrite).flag = on;
}

void kyRecordingSink::SaveFrame(int width, int height)
{
    Add(kyDrawOp::SaveFrame);
    m_nSavedWidth = width;
    m_nSavedHeight = height;
}

bool kyRecordingSink::RestoreFrame(int width, int height)
{
    // The size must match exactly: after saving 800 x 600, asking for 801 x 600 fails. The tests
    // above zero keep the initial 0 x 0 from passing as a kept frame.
    const bool kept = width == m_nSavedWidth && height == m_nSavedHeight && width > 0 && height > 0;
    // A refused restore is recorded too, with the flag false.
    Add(kyDrawOp::RestoreFrame).flag = kept;
    return kept;
}

// The load symbols return what the drawing library's return; a moment's label point is taken as the end of
// its shaft, which the tests need only to find again.
kyPoint kyRecordingSink::Force(const kyPoint& point, const kyPoint& axis, double length, bool heads)
{
    kyDrawOp& op = Add(kyDrawOp::Force);
    op.points = {point, axis};
    op.values = {length};
    op.flag = heads;
    // The tail lies against the axis: point (5,0,0), axis (0,0,-1) and length 2 give (5,0,2).
    op.returned = {point - length * axis};
    return op.returned[0];
}

kyPoint kyRecordingSink::Moment(const kyPoint& point, const kyPoint& axis, double length)
{
    kyDrawOp& op = Add(kyDrawOp::Moment);
    op.points = {point, axis};
    op.values = {length};
    op.returned = {point - length * axis};
    return op.returned[0];
}

std::array<kyPoint, 2> kyRecordingSink::LineForce(const kyPoint& start, const kyPoint& end, const kyPoint& axis,
                                                  double length1, double length2, int count, bool heads)
{
    kyDrawOp& op = Add(kyDrawOp::LineForce);
    op.points = {start, end, axis};
    op.values = {length1, length2, static_cast<double>(count)};
    op.flag = heads;
    // Each end uses its own length, so lengths 1 and 3 give a sloping line of tails.
    op.returned = {start - length1 * axis, end - length2 * axis};
    return {op.returned[0], op.returned[1]};
}

std::array<kyPoint, 2> kyRecordingSink::LineMoment(const kyPoint& start, const kyPoint& end, const kyPoint& axis,
                                                   double length1, double length2, int count)
{
    kyDrawOp& op = Add(kyDrawOp::LineMoment);
    op.points = {start, end, axis};
    op.values = {length1, length2, static_cast<double>(count)};
    op.returned = {start - length1 * axis, end - length2 * axis};
    return {op.returned[0], op.returned[1]};
}

std::array<kyPoint, 4> kyRecordingSink::AreaForce(const kyPoint (&corners)[4], const kyPoint& axis, double length,
                                                  bool heads)
{
    kyDrawOp& op = Add(kyDrawOp::AreaForce);
    // The axis follows the four corners, at index 4.
    op.points = {corners[0], corners[1], corners[2], corners[3], axis};
    op.values = {length};
    op.flag = heads;
    std::array<kyPoint, 4> tails;
    for (int i = 0; i < 4; ++i)
        tails[i] = corners[i] - length * axis;
    op.returned.assign(tails.begin(), tails.end());
    return tails;
}

std::array<kyPoint, 3> kyRecordingSink::LocalAxes(const kyPoint& origin, const kyPoint (&axes)[3], double length)
{
    kyDrawOp& op = Add(kyDrawOp::LocalAxes);
    op.points = {origin, axes[0], axes[1], axes[2]};
    op.values = {length};
    std::array<kyPoint, 3> tips;
    // Tips lie along the axes from the origin, so the sign is opposite to that of the load tails.
    for (int i = 0; i < 3; ++i)
        tips[i] = origin + length * axes[i];
    op.returned.assign(tips.begin(), tips.end());
    return tips;
}
