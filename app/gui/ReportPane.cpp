#include "app/gui/ReportPane.h"

#include "app/gui/QtText.h"
#include "app/gui/ReportView.h"
#include "host/text/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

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
        if (watched == &m_view &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Escape while the editor is being prepared gives it up, before the window's Escape
            // (which stops an action) sees it
            if (m_pane.preparing() && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                event->accept();
                if (event->type() == QEvent::KeyPress) m_pane.setEditing(false);
                return true;
            }
            if (event->type() == QEvent::KeyPress && !m_pane.editing() && !m_pane.preparing() &&
                key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
                m_pane.setEditing(true);
                if (m_pane.editing())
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
            if (m_pane.editing() || m_pane.preparing() ||
                static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            // a long report is prepared meanwhile: the view places its caret at the click, which
            // the editor takes over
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
    if (m_preparing) QApplication::restoreOverrideCursor();
    flush();
    for (QObject* watched : watchedByModeKeys())
        watched->removeEventFilter(m_modeKeys.get());
}

void ReportPane::setEditing(bool editing) {
    if (!editing && m_preparing) {
        stopPreparing();
        return;
    }
    if (editing == m_editing || (editing && m_preparing)) return;
    if (editing) {
        m_view->showAppended();
        if (const ReportView::Longest longest = m_view->longestLine(); longest.length > kLongestEditedLine) {
            if (m_refused) m_refused(longest.line, longest.length);
            return;
        }
        startEditing();
        return;
    }
    m_editing = false;
    // going back takes a second for a few hundred thousand changed lines: the pilot sees it works
    constexpr int kLinesToWaitFor = 50000;
    const bool slow = m_editor->blockCount() > kLinesToWaitFor;
    if (slow) QApplication::setOverrideCursor(Qt::WaitCursor);
    stopEditing();
    if (slow) QApplication::restoreOverrideCursor();
    if (m_modeChanged) m_modeChanged(false);
}

void ReportPane::startEditing() {
    m_view->showAppended();
    m_focused = m_view->hasFocus();
    m_editor->setFont(m_view->font());
    m_editor->setPalette(m_view->palette());
    m_editor->clear();
    m_filled = 0;
    if (fillEditor(m_firstSliceMs)) {
        finishEditing();
        return;
    }
    // a long one is prepared behind the view, a slice at a time, the window answering between:
    // the editor is shown already, at its size but beside the view (where nothing of it is seen),
    // so that taking over is a move, and not a new layout of every line at its first show
    m_preparing = true;
    m_editor->setGeometry(m_view->rect().translated(m_view->width() + 1, 0));
    m_editor->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (m_modeChanged) m_modeChanged(false); // the caption says it is being prepared
    if (!m_fillTimer) {
        m_fillTimer = std::make_unique<QTimer>();
        m_fillTimer->setSingleShot(true);
        m_fillTimer->setInterval(0);
        QObject::connect(m_fillTimer.get(), &QTimer::timeout, m_fillTimer.get(), [this] {
            if (!m_preparing) return;
            if (!fillEditor(m_sliceMs)) {
                m_fillTimer->start();
                return;
            }
            m_preparing = false;
            QApplication::restoreOverrideCursor();
            finishEditing();
        });
    }
    m_fillTimer->start();
}

bool ReportPane::fillEditor(int budgetMs) {
    QElapsedTimer slice;
    slice.start();
    QTextDocument* document = m_editor->document();
    QTextCharFormat red;
    red.setForeground(Qt::red);
    // lines that come meanwhile go into the view, and on into the editor from there
    m_view->showAppended();
    constexpr int kLinesAtOnce = 2048;
    while (m_filled < m_view->lineCount()) {
        const int from = m_filled, to = std::min(m_view->lineCount(), from + kLinesAtOnce);
        QString text;
        for (int n = from; n < to; ++n) {
            if (n > from) text += QChar(u'\n');
            text += m_view->line(n);
        }
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        if (from > 0) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(text, QTextCharFormat());
        // the red lines, a run of them at a time
        for (int n = from; n < to;) {
            if (!m_view->isRed(n)) {
                ++n;
                continue;
            }
            int last = n;
            while (last + 1 < to && m_view->isRed(last + 1))
                ++last;
            QTextCursor run(document->findBlockByNumber(n));
            const QTextBlock end = document->findBlockByNumber(last);
            run.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
            run.mergeCharFormat(red);
            run.mergeBlockCharFormat(red); // an empty red line is red where its text would go
            n = last + 1;
        }
        cursor.endEditBlock();
        m_filled = to;
        // (a budget of nothing is a chunk, and the window answered before the editor takes over)
        if (slice.elapsed() >= budgetMs) return m_filled == m_view->lineCount() && budgetMs > 0;
    }
    return true;
}

void ReportPane::stopPreparing() {
    m_preparing = false;
    if (m_fillTimer) m_fillTimer->stop();
    QApplication::restoreOverrideCursor();
    m_editor->hide();
    m_editor->clear(); // the view holds the lines, and was shown throughout
    if (m_modeChanged) m_modeChanged(false);
}

void ReportPane::finishEditing() {
    m_editing = true;
    const bool focused = m_focused || m_view->hasFocus();
    QTextDocument* document = m_editor->document();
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
    if (m_modeChanged) m_modeChanged(true);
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
    // the pane and a saved report read alike and nothing is hidden (while the editor is prepared,
    // into the view, from which it takes them)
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
    if (m_preparing) stopPreparing(); // what it would have edited is gone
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
