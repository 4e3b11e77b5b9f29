/*
 * Records every line a QPainter draws on it, with the pen colour and width in force at the time,
 * so a test can compare a drawing routine's lines and their order. RecordingCanvas hands QPainter
 * its single RecordingEngine. The engine keeps the last pen that QPainter reports through
 * updateState and stamps that pen on each line as drawLines arrives. Tests read the list back
 * through RecordingCanvas::Lines once painting has ended.
 */
#pragma once
// A paint device that records the lines drawn on it, with the pen of each,
// so a test can check which lines a drawing routine draws and in what order.

#include <QColor>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <vector>

struct RecordedLine {
    QLine Line;
    QColor Colour;
    int Width = 0;
};

class RecordingEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter the engine handles every feature itself, so line calls reach
    // drawLines instead of being emulated.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override
    {
        // Only pen changes are kept; other state changes pass without a record.
        if (changed.state() & QPaintEngine::DirtyPen)
            pen_ = changed.pen();
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Lines.push_back({lines[i], pen_.color(), pen_.width()});
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Lines.push_back({lines[i].toLine(), pen_.color(), pen_.width()});
    }
    // Pixmaps leave no record.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<RecordedLine> Lines;

private:
    QPen pen_;
};

class RecordingCanvas : public QPaintDevice {
public:
    ~RecordingCanvas() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<RecordedLine>& Lines() const { return engine_.Lines; }

protected:
    // A 2000-by-2000 pixel device at 96 dpi; 2000 / 96 × 25.4 gives about 529 mm.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 529;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // Mutable because paintEngine is const yet must hand out a non-const engine.
    mutable RecordingEngine engine_;
};
