// What every run of the document shares: the empty solver window it starts with, and the run log beside the
// model.
#pragma once

class CkyStruct;

// Empties the solver window and attaches it to the model.
void attach_solver_window(CkyStruct& m);
// Opens the model's run log beside the model; false, after telling the user, when it cannot be opened. The
// log of the run before is replaced only when this run writes to it.
bool open_run_log(CkyStruct& m);
// Closes the run log; a log that did not reach the disk whole is said, since its findings would be missing.
void close_run_log(CkyStruct& m);
