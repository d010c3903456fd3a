// The solver window and the run log that every run of the document shares.
#include "app/commands/kyRunLog.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <locale>
#include <map>
#include <memory>
#include <streambuf>
#include <string>
#include <system_error>

#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

namespace {

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

// The log's file, opened for appending and emptied just before the run's first character: a run refused
// before it writes anything leaves the log of the run before it as it was.
class kyFreshLogBuffer : public std::streambuf {
public:
    // made: the file did not exist before the run opened it.
    kyFreshLogBuffer(std::filebuf& file, std::string path, bool made)
        : m_File(file), m_strPath(std::move(path)), m_bMade(made)
    {
    }
    bool MadeButUnused() const { return m_bMade && !m_bStarted; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return Start() ? m_File.sputc(traits_type::to_char_type(c)) : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override { return Start() ? m_File.sputn(s, n) : 0; }
    int sync() override { return m_File.pubsync(); }

private:
    bool Start()
    {
        if (!m_bStarted) {
            std::error_code ec;
            std::filesystem::resize_file(m_strPath, 0, ec);
            m_bStarted = !ec;
        }
        return m_bStarted;
    }

    std::filebuf& m_File;
    const std::string m_strPath;
    const bool m_bMade;
    bool m_bStarted = false;
};

// The buffer of each model's open log; runs are on one thread and never overlap on one model.
std::map<const CkyStruct*, std::unique_ptr<kyFreshLogBuffer>>& fresh_buffers()
{
    static std::map<const CkyStruct*, std::unique_ptr<kyFreshLogBuffer>> buffers;
    return buffers;
}

} // namespace

// Each run starts with an empty solver window that shows the engine's rows.
void attach_solver_window(CkyStruct& m)
{
    GetHost().ClearSolverWindow();
    m.set_solver_wnds();
}

bool open_run_log(CkyStruct& m)
{
    const std::string path = m.m_strPath + ".log";
    if (m.m_Log.is_open())
        close_run_log(m);
    m.m_Log.clear();
    if (m.CompanionIsModelFile(path))
        return false;
    // Opening a FIFO for writing waits for a reader that never comes.
    const kyFileKind kind = FileKindOf(path);
    const bool regular = kind != kyFileKind::Other;
    m.m_Log.imbue(std::locale::classic());
    if (regular)
        m.m_Log.open(path, std::ios::out | std::ios::app);
    if (!m.m_Log.is_open()) {
        m.m_Log.clear();
        show(kyFormat("Error opening file %s", path.c_str()) +
             (regular ? "\nMake sure you have rights to access the folder or file." : kNotRegularFileNote));
        return false;
    }
    auto& buffer = fresh_buffers()[&m];
    buffer = std::make_unique<kyFreshLogBuffer>(*m.m_Log.rdbuf(), path, kind == kyFileKind::Missing);
    m.m_Log.std::ostream::rdbuf(buffer.get());
    return true;
}

void close_run_log(CkyStruct& m)
{
    if (!m.m_Log.is_open())
        return;
    bool unused = false;
    // A full disk fails the last writes, which the flush and the close make: errno then says so.
    errno = 0;
    if (const auto it = fresh_buffers().find(&m); it != fresh_buffers().end()) {
        m.m_Log.flush();
        // Putting the file's own buffer back clears the state, which holds what the run's writes came to.
        const std::ios::iostate state = m.m_Log.rdstate();
        m.m_Log.std::ostream::rdbuf(m.m_Log.rdbuf());
        m.m_Log.setstate(state);
        unused = it->second->MadeButUnused();
        fresh_buffers().erase(it);
    }
    m.m_Log.close();
    if (m.m_Log.fail()) {
        const int cause = errno;
        m.m_Log.clear();
        show(kyFormat("Error writing file %s", (m.m_strPath + ".log").c_str()) +
             (cause ? std::string(": ") + std::strerror(cause) : std::string()));
    } else if (unused) {
        // A log made by a run that wrote nothing is none.
        std::error_code ec;
        std::filesystem::remove(m.m_strPath + ".log", ec);
    }
}
