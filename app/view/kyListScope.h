// One display list being compiled: begun on construction, ended on destruction. A builder that throws
// leaves its list empty rather than half made.
#pragma once

#include <exception>

#include "app/view/kyDrawSink.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

// Runs f; a lookup that fails inside it names the record being drawn as well.
template <class F> void kyNamingRecord(const char* kind, int number, F&& f)
{
    try {
        f();
    } catch (const kyException& e) {
        throw kyException(kyFormat("%s of %s %d", e.message.c_str(), kind, number));
    }
}

class kyListScope {
public:
    kyListScope(kyDrawSink& sink, DisplayListSlot slot)
        : m_Sink(sink), m_Slot(slot), m_nExceptions(std::uncaught_exceptions())
    {
        m_Sink.NewList(slot);
    }
    ~kyListScope()
    {
        m_Sink.EndList();
        if (std::uncaught_exceptions() > m_nExceptions) {
            m_Sink.NewList(m_Slot);
            m_Sink.EndList();
        }
    }
    kyListScope(const kyListScope&) = delete;
    kyListScope& operator=(const kyListScope&) = delete;

private:
    kyDrawSink& m_Sink;
    DisplayListSlot m_Slot;
    int m_nExceptions;
};
