#include "app/gui/ReportPane.h"

#include "app/gui/QtText.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

void ReportPane::appendLine(std::string_view line) {
    if (!m_pending.isEmpty() || m_hasPending) m_pending += QChar::ParagraphSeparator;
    m_pending += q(line);
    m_hasPending = true;
}

void ReportPane::setRed(bool red) {
    if (red == m_red) return;
    flush();
    m_red = red;
}

void ReportPane::flush() {
    if (!m_hasPending) return;
    // a reader who scrolled up is left where they are; otherwise the pane follows the end
    QScrollBar* bar = m_pane->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    QTextCursor cursor(m_pane->document());
    cursor.movePosition(QTextCursor::End);
    const bool empty = m_pane->document()->isEmpty();
    if (!empty || m_startsBlank) cursor.insertBlock();
    m_startsBlank = false;
    QTextCharFormat format;
    if (m_red) format.setForeground(Qt::red);
    cursor.insertText(m_pending, format);
    m_pending.clear();
    m_hasPending = false;
    if (following) bar->setValue(bar->maximum());
}

void ReportPane::clear() {
    flush();
    m_pane->clear();
    m_startsBlank = false;
    // five tab stops of 80, 124, 168, 212 and 256 dialog units (a unit is a quarter of the
    // average character width)
    const qreal unit = m_pane->fontMetrics().averageCharWidth() / 4.0;
    QTextOption option = m_pane->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (int du : {80, 124, 168, 212, 256})
        tabs.append(QTextOption::Tab(du * unit, QTextOption::LeftTab));
    option.setTabs(tabs);
    m_pane->document()->setDefaultTextOption(option);
}

void ReportPane::copyAll() {
    flush();
    QPalette palette = m_pane->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    m_pane->setPalette(palette);
    m_pane->selectAll();
    m_pane->copy();
}

QString ReportPane::text() {
    flush();
    if (m_pane->document()->isEmpty()) return {};
    QStringList lines;
    for (QTextBlock block = m_pane->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join("\r\n");
}
