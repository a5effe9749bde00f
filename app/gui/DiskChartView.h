#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

// The disks page's bar chart: for every drive three bars at the same place, the capacity
// behind, the used space in the middle and the simulator's share in front, each with its value
// written on it; the capacity's mark ("C:\ = 931") stands above its bar in a rounded frame with
// an arrow. Marks are moved up until none overlaps another, so every value stays readable.
class DiskChartView : public QWidget {
    Q_OBJECT
  public:
    // Series in drawing order from the front: simulator, used, capacity.
    enum Series { Simulator = 0, Used = 1, Capacity = 2 };

    struct Drive {
        double simulator = 0;
        double used = 0;
        double capacity = 0;
        QString root; // "C:\\": the capacity mark's label
    };

    // Where everything lands for the widget's current size and font.
    struct Layout {
        QRectF title;
        QRectF plot;        // the area between the axes
        double axisTop = 1; // the value at the plot's top edge
        double tickStep = 1;
        qreal tickLabelWidth = 0;   // the widest value written beside the grid
        std::vector<QRectF> legend; // one symbol each, top to bottom: capacity, used, simulator
        struct DriveParts {
            std::array<QRectF, 3> bars;  // by Series
            std::array<QRectF, 3> marks; // by Series, the text's frame
            std::array<QString, 3> texts;
        };
        std::vector<DriveParts> drives;
    };

    explicit DiskChartView(QWidget* parent = nullptr);

    void setDrives(std::vector<Drive> drives);
    const std::vector<Drive>& drives() const { return m_drives; }
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setAxisTitle(const QString& title);
    QString axisTitle() const { return m_axisTitle; }
    void setSeriesTitle(Series series, const QString& title);
    QString seriesTitle(Series series) const { return m_seriesTitles[series]; }
    QColor seriesColor(Series series) const;

    Layout layout() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Layout layoutWithTop(double axisTop) const;

    std::vector<Drive> m_drives;
    QString m_title;
    QString m_axisTitle;
    std::array<QString, 3> m_seriesTitles;
};
