// The result tables of nodes, supports, springs, constraints and members, the story drift, the envelopes,
// the statistics, the modes and the information lines of one entity, in the shape of kyResultTable.
// comb is a combination index, or -1 for the response-spectrum modal combination.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/results/kyResultTables.h"
#include "tools/kyResultRecords.h"

class CkyStruct;

// Nodal records in node order: forces (inertia) take the force and moment units instead of displacements.
kyResultTable Node_Displacements(const CkyStruct& m, const std::vector<kyResult6Val>& values);
kyResultTable Node_Forces(const CkyStruct& m, const std::vector<kyResult6Val>& values);
// With a red "Sum" row of the rows shown.
kyResultTable Support_Reactions(const CkyStruct& m, int comb);
// The spring kind by result code: 2, 43 nodal; 3, 44 line; 5, 46 surface; 53, 54 coupled.
kyResultTable Spring_Reactions(const CkyStruct& m, int comb, int code);
kyResultTable Multi_DOF_Constraint_Forces(const CkyStruct& m, int comb);
// Heights along the model's vertical axis (Z when the model is Z-up, else Y), drifts in the other two.
kyResultTable Story_Drift(const CkyStruct& m, const std::vector<kyResult6Val>& displacements);
// allPoints: every diagram point with the deflections; otherwise the end points only.
kyResultTable Beam_VMD(const CkyStruct& m, int comb, bool allPoints);

// The combinations of the model's envelope selection, by label without regard to case.
std::vector<bool> GetEnvelopeLoadCombs(const CkyStruct& m);
kyResultTable Node_Displacements_Envelope(const CkyStruct& m);
kyResultTable Support_Reactions_Envelope(const CkyStruct& m);
kyResultTable Beam_VMD_Envelope(const CkyStruct& m);

kyResultTable Statistics(const CkyStruct& m);
kyResultTable Eigen_Values(const CkyStruct& m);
kyResultTable Mode_Participation_Factors(const CkyStruct& m);

// Information lines of one entity; a missing element node, criteria or result record throws kyException.
void GetNodeInfo(const CkyStruct& m, std::vector<std::string>& lines, int node);
void GetBeamInfo(const CkyStruct& m, std::vector<std::string>& lines, int member);
void GetShell4Info(const CkyStruct& m, std::vector<std::string>& lines, int shell);
void GetBrickInfo(const CkyStruct& m, std::vector<std::string>& lines, int brick);
// The one-column table of the lines of code 29 (node), 30, 31 or 32, a blank row before each later "**" line.
kyResultTable Query(const CkyStruct& m, int code, int entity);
