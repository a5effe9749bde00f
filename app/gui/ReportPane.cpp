#include "app/gui/ReportPane.h"

#include "app/gui/QtText.h"
#include "host/text/Text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// A click into the text or F2 start editing, Escape stops it.
class ModeKeys : public QObject {
  public:
    explicit ModeKeys(ReportPane& pane) : m_pane(pane) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!m_pane.editing() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_pane.setEditing(true); // and the click places the cursor, as in any editor
            break;
        case QEvent::ShortcutOverride: {
            // Escape ends the editing before the window's Escape (which stops an action) sees it
            auto* key = static_cast<QKeyEvent*>(event);
            if (m_pane.editing() && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                event->accept();
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() != Qt::NoModifier) break;
            if (!m_pane.editing() && key->key() == Qt::Key_F2) {
                m_pane.setEditing(true);
                return true;
            }
            if (m_pane.editing() && key->key() == Qt::Key_Escape) {
                m_pane.setEditing(false);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    ReportPane& m_pane;
};
} // namespace

ReportPane::ReportPane(QPlainTextEdit* pane) : m_pane(pane), m_modeKeys(std::make_unique<ModeKeys>(*this)) {
    m_pane->installEventFilter(m_modeKeys.get());
    m_pane->viewport()->installEventFilter(m_modeKeys.get());
    // a drop goes up to the window, which checks a flight plan; none writes into the text
    m_pane->setAcceptDrops(false);
    m_pane->viewport()->setAcceptDrops(false);
    setEditing(false);
}

ReportPane::~ReportPane() {
    flush();
    m_pane->removeEventFilter(m_modeKeys.get());
    m_pane->viewport()->removeEventFilter(m_modeKeys.get());
}

void ReportPane::setEditing(bool editing) {
    if (editing == m_editing) return;
    m_editing = editing;
    m_pane->setReadOnly(!editing);
    // reading keeps a cursor the keyboard moves and selects with
    m_pane->setTextInteractionFlags(editing ? Qt::TextEditorInteraction
                                            : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (m_modeChanged) m_modeChanged(editing);
}

void ReportPane::appendLine(std::string_view line) {
    if (m_pending.empty() || m_pending.back().red != m_red)
        m_pending.push_back({{}, m_red});
    else
        m_pending.back().text += QChar::ParagraphSeparator;
    // control characters of names and file contents shown as the companion shows them, so that
    // the pane and a saved report read alike and nothing is hidden
    m_pending.back().text += q(voltisk::visibleControls(line));
}

void ReportPane::setRed(bool red) {
    m_red = red;
}

void ReportPane::flush() {
    if (m_pending.empty()) return;
    // a reader who scrolled up is left where they are; otherwise the pane follows the end
    QScrollBar* bar = m_pane->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    QTextCursor cursor(m_pane->document());
    cursor.movePosition(QTextCursor::End);
    // one edit: the layout and the scroll bar hear of the change once
    cursor.beginEditBlock();
    for (const Run& run : m_pending) {
        if (!m_pane->document()->isEmpty() || m_startsBlank) cursor.insertBlock();
        m_startsBlank = false;
        QTextCharFormat format;
        if (run.red) format.setForeground(Qt::red);
        cursor.insertText(run.text, format);
    }
    cursor.endEditBlock();
    m_pending.clear();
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
