#pragma once
// A widget that plays an uncompressed AVI clip, silently, once per start.

#include <QImage>
#include <QWidget>
#include <memory>

class ClipPlayer : public QWidget {
    Q_OBJECT
public:
    explicit ClipPlayer(QWidget* parent = nullptr);
    ~ClipPlayer() override;

    // Reads the clip; throws IoError with a clear text when it is missing or
    // damaged. The widget then shows nothing.
    void SetFileName(const QString& path);
    QString FileName() const;
    // The frame shown when stopped.
    void SetStopFrame(int frame);
    // Starts (from the first frame, once) or stops playback.
    void SetActive(bool active);
    bool Active() const;
    int FrameCount() const;
    // The frame shown now, and any frame of the clip (empty when out of range).
    int CurrentFrame() const;
    QImage Frame(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
