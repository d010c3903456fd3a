// Whether a press of the line's Enter key starts a line: a key that was already down when a command ended
// (it dismissed the command's box, or the command's own Enter is held) repeats into the line, where it would
// run the command again and reopen its box. Its repeats are refused until the key has been still for longer
// than a repeat takes to come.
#pragma once

class kyHeldKeyGuard {
public:
    // Longer than the desktop's delay before a held key repeats, in milliseconds.
    static constexpr long kRepeatGap = 700;

    // A command the line started has ended, or the line has the keys again after a box; `keyDown` says whether
    // the key is down now.
    void CommandEnded(bool keyDown, long nowMs)
    {
        m_bHeld = keyDown;
        m_nLast = nowMs;
    }
    // A press of the key at `nowMs`: true when it starts a line.
    bool Accept(long nowMs)
    {
        if (m_bHeld && nowMs - m_nLast <= kRepeatGap) {
            m_nLast = nowMs;
            return false;
        }
        m_bHeld = false;
        return true;
    }
    // The key came up: the next press is a new one.
    void Released() { m_bHeld = false; }

private:
    bool m_bHeld = false;
    long m_nLast = 0;
};
