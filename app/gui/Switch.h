#pragma once

#include <QAbstractButton>

// A sliding on/off switch with its caption beside it; the caption is bold exactly when the
// switch is on, unless the switch was made bold for good (the select-all switch).
class Switch : public QAbstractButton {
    Q_OBJECT
  public:
    explicit Switch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void setAlwaysBold(bool bold);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void updateFont();
    bool m_alwaysBold = false;
};
