#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The report view as a screen reader reads it: a read-only multi-line text, with the text
// interface a read-only editor has, its offsets counted as ReportView::offsetOf counts them. A
// factory for QAccessible::installFactory: null for any other object.
QAccessibleInterface* accessibleReportView(const QString& className, QObject* object);
