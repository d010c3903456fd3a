// An edit made on a copy of the model's input and put into the document only once it has completed, so
// that a failure part way leaves the model exactly as it was. Every failure is said to the user.
#pragma once

#include <exception>
#include <functional>
#include <string>

class CMainDoc;
class CkyStruct;
class kySelectionCommandHost;

enum class kyEditOutcome {
    Unchanged, // the edit said it changed nothing: the document was left alone and not notified
    Committed, // the document holds the edit and was notified with the hint
    Failed,    // said to the user; the document is as it was, unless the failure was in the notice
};

// `edit` works on the copy and returns false when it changed nothing. `committed` runs on the document once it
// holds the edit, before the notice (the document's own follow-up of a grown load case list).
kyEditOutcome EditOnCopy(CMainDoc& doc, kySelectionCommandHost& host, const std::function<bool(CkyStruct&)>& edit,
                         int hint, const std::function<void()>& committed = {});

// The text of a failure: a kyException's own, "*ERROR*: " and the text of any other.
std::string EditFailureText(std::exception_ptr failure);
