#include "core/text_roll.h"

void TTextRoll::rollChangeString(const QString &string) {
    m_string = string;
    m_length = int(string.size());
    m_index = 1;
}

void TTextRoll::rollText() {
    if (onRollHook)
        onRollHook(m_string.mid(m_index - 1));
    ++m_index;
    // ">=" rather than "==": a text of fewer than two characters must start over too, or the
    // start would run past it for good.
    if (m_index >= m_length) {
        m_index = 1;
        if (onEndRollHook)
            onEndRollHook();
    }
}
