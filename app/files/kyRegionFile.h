// The auto-mesh region file (".SUR"): the text the mesher plug-in reads, written from the document's mesh
// model and read back into it, the mesher's limits checked before writing, and the mesher's output (".m3d")
// read back as nodes and shell4s.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyMesh.h"

class CkyStruct;

// Limits of the mesher that do not depend on the model's settings.
inline constexpr std::size_t kMeshMaxPoints = 13000;
inline constexpr std::size_t kMeshMaxCurves = 5000;
inline constexpr std::size_t kMeshMaxInternalPoints = 9999;
inline constexpr std::size_t kMeshMaxTreesPerRegion = 70;
inline constexpr std::size_t kMeshMaxHolesPerRegion = 30;
inline constexpr std::size_t kMeshMaxCurvesPerHole = 200;

// The side files are named case-exactly: the mesher writes them so, and on this file system "model.log",
// the analysis log, is another file than the mesher's "model.LOG".
inline constexpr const char* kRegionFileExtension = ".SUR";
inline constexpr const char* kMesherLogExtension = ".LOG";
inline constexpr const char* kMesherOutputExtension = ".m3d";

// The points and curves a region file holds.
struct kyRegionFileEntities {
    std::map<std::string, kyMeshPoint> points;
    std::map<std::string, kyMeshCurve> curves;
};

// The curves of the active regions (boundaries, holes and trees) and the points of every curve of the mesh.
// A region that names a missing curve throws kyException "invalid curve id".
kyRegionFileEntities CollectRegionFileEntities(const kyMesh& mesh);

// The message of the first limit the model's mesh breaks; empty when it is within every limit. A tree curve
// that is not a straight line throws kyException "invalid mesh curve type".
std::string MeshModelLimitFailure(const CkyStruct& model);

// The region file's text. Coordinates keep every digit of the double: a millimetre model's nodes lie near
// 1e5, where six digits would move a mesh node off the node it must merge with.
void WriteRegionFileText(std::ostream& os, const std::string& title, const kyMesh& mesh,
                         const kyRegionFileEntities& entities);

// What an earlier mesher run left beside `base`: its log and output file. Missing ones are no error, and
// nothing else is touched (the model's own "base.log" stays).
void DeleteMeshSideFiles(const std::string& base);

// Writes `base` + ".SUR" from the model's mesh after the limit checks, first removing the side files of an
// earlier run. False, with the reason shown through the host, when no file was written.
bool WriteRegionFile(const CkyStruct& model, const std::string& base);

// The template of a circular disc of radius r about the origin in the XY plane: three arcs whose step gives
// `segments` elements along the rim, and a centre point.
void WriteCircleRegionFile(std::ostream& os, const std::string& title, double radius, int segments);

// Reading a region file back. Each section reader first finds its section; a missing section reads
// nothing and succeeds.
// Rewinds and reads up to the line that is the section's name, without regard to case; false at the end.
bool SeekRegionFileSection(std::istream& is, std::string_view name);
// Points go into the mesh; internal points into `internalPoints` by their region's number, in file order.
bool ReadRegionFilePoints(std::istream& is, kyMesh& mesh,
                          std::map<int, std::vector<kyMeshInternalPoint>>& internalPoints);
bool ReadRegionFileCurves(std::istream& is, kyMesh& mesh);
bool ReadRegionFileSubregions(std::istream& is, kyMesh& mesh);
// The three sections into the mesh, which changes only when all three read; else the message naming the
// section that failed.
std::string ReadRegionFile(std::istream& is, kyMesh& mesh);

// The mesher's output: nodes and shell4s numbered after the offsets, each list in ascending order. A node or
// element line that cannot be read, or an element on a node the file does not give, throws kyException
// naming the line; nothing is returned then.
struct kyMeshOutput {
    std::vector<kyNd> nodes;
    std::vector<kyShell4> shells;
};
kyMeshOutput ReadMeshOutput(std::istream& is, int nodeOffset, int shellOffset);
// The same from the file; one that cannot be opened throws "Error opening file %s".
kyMeshOutput ReadMeshOutputFile(const std::string& path, int nodeOffset, int shellOffset);
