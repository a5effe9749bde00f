#include "app/gui/ReportPane.h"

#include "app/gui/QtText.h"
#include "app/gui/ReportView.h"
#include "host/text/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// A click into the view or F2 start editing, Escape in the editor stops it; the editor keeps the
// view's size.
class ModeKeys : public QObject {
  public:
    ModeKeys(ReportPane& pane, ReportView& view) : m_pane(pane), m_view(view) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_view && event->type() == QEvent::Resize)
            m_pane.editor()->setGeometry(m_view.rect());
        if (watched == m_view.viewport()) return viewEvent(event);
        if (watched == m_pane.editor()) editorKey(event);
        if (watched == &m_view && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!m_pane.editing() && key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
                m_pane.setEditing(true);
                m_pane.editor()->setFocus(Qt::OtherFocusReason); // the keys that follow edit
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool viewEvent(QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (m_pane.editing() || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            m_pane.setEditing(true);
            [[fallthrough]];
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // the click places the editor's cursor, as in any editor, and a drag from it selects
            // there: the view keeps the mouse until the button is let go, and hands it on
            if (!m_pane.editing()) return false;
            forward(static_cast<QMouseEvent*>(event));
            return true;
        default:
            return false;
        }
    }

    void forward(QMouseEvent* event) {
        QWidget* target = m_pane.editor()->viewport();
        const QPointF global = event->globalPosition();
        QMouseEvent copy(event->type(), target->mapFromGlobal(global), global, event->button(),
                         event->buttons(), event->modifiers());
        QApplication::sendEvent(target, &copy);
    }

    void editorKey(QEvent* event) {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool escape =
            m_pane.editing() && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        // Escape ends the editing before the window's Escape (which stops an action) sees it
        if (event->type() == QEvent::ShortcutOverride && escape) event->accept();
        if (event->type() == QEvent::KeyPress && escape) m_pane.setEditing(false);
    }

    ReportPane& m_pane;
    ReportView& m_view;
};

// The scrolling of one side of the pane given to the other: the same first line and offset, and
// the end followed if it was.
void followScroll(QAbstractScrollArea* from, QAbstractScrollArea* to) {
    for (auto bars : {std::pair(from->verticalScrollBar(), to->verticalScrollBar()),
                      std::pair(from->horizontalScrollBar(), to->horizontalScrollBar())})
        bars.second->setValue(bars.first->value() == bars.first->maximum() ? bars.second->maximum()
                                                                           : bars.first->value());
}

bool isRed(const QTextBlock& block) {
    const QTextCharFormat format =
        block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat();
    return format.foreground().color() == Qt::red;
}
} // namespace

ReportPane::ReportPane(ReportView* view)
    : m_view(view), m_editor(new QPlainTextEdit(view)), m_modeKeys(std::make_unique<ModeKeys>(*this, *view)) {
    m_editor->setObjectName(view->objectName() + "Editor");
    m_editor->setUndoRedoEnabled(false);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setGeometry(view->rect());
    m_editor->hide();
    for (QObject* watched : watchedByModeKeys())
        watched->installEventFilter(m_modeKeys.get());
    // a drop goes up to the window, which checks a flight plan; none writes into the text
    for (QWidget* widget : {static_cast<QWidget*>(m_view), m_view->viewport(),
                            static_cast<QWidget*>(m_editor), m_editor->viewport()})
        widget->setAcceptDrops(false);
}

std::array<QObject*, 3> ReportPane::watchedByModeKeys() const {
    return {m_view, m_view->viewport(), m_editor};
}

ReportPane::~ReportPane() {
    flush();
    for (QObject* watched : watchedByModeKeys())
        watched->removeEventFilter(m_modeKeys.get());
}

void ReportPane::setEditing(bool editing) {
    if (editing == m_editing) return;
    m_editing = editing;
    // an editor takes a second for a few hundred thousand lines: the pilot sees it is working
    constexpr int kLinesToWaitFor = 50000;
    const bool slow = m_view->lineCount() + m_editor->blockCount() > kLinesToWaitFor;
    if (slow) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (editing)
        startEditing();
    else
        stopEditing();
    if (slow) QApplication::restoreOverrideCursor();
    if (m_modeChanged) m_modeChanged(editing);
}

void ReportPane::startEditing() {
    m_view->showAppended();
    const bool focused = m_view->hasFocus();
    QTextDocument* document = m_editor->document();
    m_editor->setFont(m_view->font());
    m_editor->setPalette(m_view->palette());
    m_editor->setPlainText(m_view->text(u"\n"));
    // the red lines, a run of them at a time
    QTextCharFormat red;
    red.setForeground(Qt::red);
    for (int n = 0; n < m_view->lineCount();) {
        if (!m_view->isRed(n)) {
            ++n;
            continue;
        }
        int last = n;
        while (last + 1 < m_view->lineCount() && m_view->isRed(last + 1))
            ++last;
        QTextCursor cursor(document->findBlockByNumber(n));
        const QTextBlock end = document->findBlockByNumber(last);
        cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(red);
        cursor.mergeBlockCharFormat(red); // an empty red line is red where its text would go
        n = last + 1;
    }
    document->setModified(false);
    // the caret, the selection and the scrolling as they were
    const auto position = [&](ReportView::Spot spot) {
        const QTextBlock block = document->findBlockByNumber(spot.line);
        return block.isValid() ? block.position() + spot.column : 0;
    };
    QTextCursor caret(document);
    caret.setPosition(position(m_view->anchor()));
    caret.setPosition(position(m_view->caret()), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(caret);
    m_editor->setGeometry(m_view->rect());
    m_editor->show();
    m_editor->raise();
    followScroll(m_view, m_editor);
    m_view->setFocusProxy(m_editor);
    if (focused) m_editor->setFocus(Qt::OtherFocusReason);
}

void ReportPane::stopEditing() {
    flush();
    const bool focused = m_editor->hasFocus();
    QTextDocument* document = m_editor->document();
    if (document->isModified()) {
        // what the pilot made of the lines becomes the report
        m_view->clear();
        if (!document->isEmpty())
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                m_view->appendLine(s(block.text()), isRed(block));
        m_view->showAppended();
    }
    const QTextCursor caret = m_editor->textCursor();
    const QTextBlock anchorBlock = document->findBlock(caret.anchor());
    const QTextBlock caretBlock = document->findBlock(caret.position());
    m_view->placeCaret({anchorBlock.blockNumber(), caret.anchor() - anchorBlock.position()});
    m_view->placeCaret({caretBlock.blockNumber(), caret.position() - caretBlock.position()}, true);
    followScroll(m_editor, m_view);
    m_view->setFocusProxy(nullptr);
    if (focused) m_view->setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    m_editor->clear(); // the view holds the lines
}

void ReportPane::appendLine(std::string_view line) {
    // control characters of names and file contents shown as the companion shows them, so that
    // the pane and a saved report read alike and nothing is hidden
    if (!m_editing) {
        if (m_startsBlank) m_view->appendLine({}, false);
        m_startsBlank = false;
        if (voltisk::hasControls(line))
            m_view->appendLine(voltisk::visibleControls(line), m_red);
        else
            m_view->appendLine(line, m_red);
        return;
    }
    const std::string shown = voltisk::visibleControls(line);
    if (m_pending.empty() || m_pending.back().red != m_red)
        m_pending.push_back({{}, m_red});
    else
        m_pending.back().text += QChar::ParagraphSeparator;
    m_pending.back().text += q(shown);
}

void ReportPane::setRed(bool red) {
    m_red = red;
}

void ReportPane::flush() {
    if (m_editing)
        flushIntoEditor();
    else
        m_view->showAppended();
}

void ReportPane::flushIntoEditor() {
    if (m_pending.empty()) return;
    // a reader who scrolled up is left where they are; otherwise the pane follows the end
    QScrollBar* bar = m_editor->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    QTextCursor cursor(m_editor->document());
    cursor.movePosition(QTextCursor::End);
    // one edit: the layout and the scroll bar hear of the change once
    cursor.beginEditBlock();
    for (const Run& run : m_pending) {
        if (!m_editor->document()->isEmpty() || m_startsBlank) cursor.insertBlock();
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
    m_view->clear();
    m_editor->clear();
    m_startsBlank = false;
    // five tab stops of 80, 124, 168, 212 and 256 dialog units (a unit is a quarter of the
    // average character width)
    const qreal unit = m_view->fontMetrics().averageCharWidth() / 4.0;
    QList<QTextOption::Tab> tabs;
    for (int du : {80, 124, 168, 212, 256})
        tabs.append(QTextOption::Tab(du * unit, QTextOption::LeftTab));
    m_view->setTabs(tabs);
    QTextOption option = m_editor->document()->defaultTextOption();
    option.setTabs(tabs);
    m_editor->document()->setDefaultTextOption(option);
}

void ReportPane::copyAll() {
    flush();
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    m_view->setPalette(palette);
    m_editor->setPalette(palette);
    if (m_editing) {
        m_editor->selectAll();
        m_editor->copy();
    } else {
        m_view->selectAll();
        m_view->copy();
    }
}

QString ReportPane::text() {
    flush();
    if (!m_editing) return m_view->text(u"\r\n");
    QStringList texts;
    for (const Line& line : lines())
        texts << line.text;
    return texts.join("\r\n");
}

std::vector<ReportPane::Line> ReportPane::lines() {
    flush();
    std::vector<Line> out;
    if (m_editing) {
        for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next())
            out.push_back({block.text(), isRed(block)});
        return out;
    }
    for (int n = 0; n < m_view->lineCount(); ++n)
        out.push_back({m_view->line(n), m_view->isRed(n)});
    if (out.empty()) out.push_back({});
    return out;
}
