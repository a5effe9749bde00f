#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// A directory field with a browse button. It holds a Windows path as text; the browse dialog
// works on native paths, converted through the functions the window supplies.
class DirectoryEdit : public QWidget {
    Q_OBJECT
  public:
    explicit DirectoryEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // What the field says while it is empty ("Choisir  répertoire export").
    void setPrompt(const QString& prompt);
    QString prompt() const;
    void setRootDirectory(const QString& native) { m_root = native; }
    void setPathConversion(std::function<QString(QString)> toNative,
                           std::function<QString(QString)> fromNative);

  private:
    void browse();
    QLineEdit* m_edit;
    QToolButton* m_browse;
    QString m_root;
    std::function<QString(QString)> m_toNative;
    std::function<QString(QString)> m_fromNative;
};
