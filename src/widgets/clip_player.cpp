/*
 * Loads an uncompressed AVI clip fully into memory and plays it once in a widget. ReadClip walks
 * the RIFF chunk tree through ClipReader, whose reads all check bounds. It picks the first video
 * stream, converts every frame into a QImage and works out the frame time. ClipPlayer keeps the
 * frames in Impl, and a precise timer steps Current from 0 to the last frame, stopping there. When
 * idle, the widget shows the stop frame; paintEvent draws the current frame centred on white.
 */
#include "widgets/clip_player.h"

#include "platform/errors.h"
#include "platform/file_check.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <vector>

// Our own reader for the clips the program ships: RIFF 'AVI ' files with one
// video stream of uncompressed 24-bit DIB frames ('00db' chunks in the 'movi'
// list). Every size and offset is checked against the file before it is
// used, so a damaged clip gives a clear error and never a crash.

namespace {

// Caps on file size (256 MiB), picture side and frame count bound what a damaged header can make
// the reader allocate.
constexpr qint64 MaxClipBytes = 256LL * 1024 * 1024;
constexpr int MaxSide = 4096;
constexpr int MaxFrames = 100000;

struct Chunk {
    QByteArray Id;
    qint64 Body = 0; // offset of the chunk's data
    qint64 Size = 0; // size of the chunk's data
};

class ClipReader {
public:
    ClipReader(const QByteArray& data, const QString& path) : data_(data), path_(path) {}

    [[noreturn]] void Damaged(const std::string& why) const
    {
        throw IoError("Damaged or unsupported AVI clip: " + why, path_.toStdString());
    }

    quint32 U32(qint64 at) const
    {
        Need(at, 4);
        // Little-endian: the bytes 01 02 00 00 give 513.
        return quint32(Byte(at)) | quint32(Byte(at + 1)) << 8 | quint32(Byte(at + 2)) << 16 |
               quint32(Byte(at + 3)) << 24;
    }
    qint32 I32(qint64 at) const { return qint32(U32(at)); }
    quint16 U16(qint64 at) const
    {
        Need(at, 2);
        return quint16(Byte(at) | Byte(at + 1) << 8);
    }
    // Has no bounds check of its own: every caller runs Need first.
    uchar Byte(qint64 at) const { return uchar(data_.at(qsizetype(at))); }
    QByteArray Id(qint64 at) const
    {
        Need(at, 4);
        return data_.mid(at, 4);
    }
    void Need(qint64 at, qint64 count) const
    {
        if (at < 0 || count < 0 || at + count > data_.size())
            Damaged("the file ends too early");
    }

    // The chunks between begin and end (a list's contents).
    std::vector<Chunk> Chunks(qint64 begin, qint64 end) const
    {
        std::vector<Chunk> chunks;
        qint64 pos = begin;
        // Each chunk is a 4-byte id and a 4-byte size before its data; a tail shorter than 8 bytes
        // is ignored.
        while (pos + 8 <= end) {
            Chunk c{Id(pos), pos + 8, qint64(U32(pos + 4))};
            if (c.Body + c.Size > end)
                Damaged("chunk '" + c.Id.toStdString() + "' runs past the end of its list");
            chunks.push_back(c);
            // Odd-sized data is followed by one pad byte: a 5-byte chunk at 12 has its data at 20
            // and the next chunk at 26.
            pos = c.Body + c.Size + (c.Size & 1);
        }
        return chunks;
    }

    const Chunk* FindList(const std::vector<Chunk>& chunks, const char* type) const
    {
        for (const Chunk& c : chunks) {
            // Returns the first matching list. The pointer points into chunks and is only usable
            // while that vector lives.
            if (c.Id == "LIST" && c.Size >= 4 && Id(c.Body) == type)
                return &c;
        }
        return nullptr;
    }

    const QByteArray& data_;
    QString path_;
};

struct Clip {
    std::vector<QImage> Frames;
    int FrameMs = 66;
};

Clip ReadClip(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw IoError("File not found", path.toStdString());
    // Only a regular file is opened: a pipe or a device in place of a clip is
    // refused, never waited on or read without end.
    const QByteArray data = filecheck::ReadRegularFile(path, MaxClipBytes);
    const ClipReader r(data, path);

    if (data.size() < 12 || r.Id(0) != "RIFF" || r.Id(8) != "AVI ")
        r.Damaged("not a RIFF AVI file");
    // The declared RIFF size plus its 8-byte header, but never past the bytes actually read.
    const qint64 riffEnd = std::min<qint64>(data.size(), 8 + qint64(r.U32(4)));
    const std::vector<Chunk> top = r.Chunks(12, riffEnd);

    const Chunk* hdrl = r.FindList(top, "hdrl");
    const Chunk* movi = r.FindList(top, "movi");
    if (!hdrl)
        r.Damaged("no header list");
    if (!movi)
        r.Damaged("no frame list");

    // Headers: the main header's frame time, then the first video stream.
    const std::vector<Chunk> headers = r.Chunks(hdrl->Body + 4, hdrl->Body + hdrl->Size);
    qint64 usPerFrame = 0;
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    bool haveVideo = false;
    for (const Chunk& c : headers) {
        if (c.Id == "avih" && c.Size >= 4) {
            // The avih frame time and a later stream's positive scale and rate both set
            // usPerFrame, so the one read last wins.
            usPerFrame = r.U32(c.Body);
        } else if (c.Id == "LIST" && c.Size >= 4 && r.Id(c.Body) == "strl" && !haveVideo) {
            const std::vector<Chunk> stream = r.Chunks(c.Body + 4, c.Body + c.Size);
            const Chunk* strh = nullptr;
            const Chunk* strf = nullptr;
            for (const Chunk& s : stream) {
                if (s.Id == "strh")
                    strh = &s;
                else if (s.Id == "strf")
                    strf = &s;
            }
            // 28 bytes cover the rate at offset 24; a non-video stream is skipped.
            if (!strh || strh->Size < 28 || r.Id(strh->Body) != "vids")
                continue;
            if (!strf || strf->Size < 40)
                r.Damaged("the video stream has no picture format");
            const quint32 scale = r.U32(strh->Body + 20);
            const quint32 rate = r.U32(strh->Body + 24);
            if (scale > 0 && rate > 0)
                usPerFrame = qint64(1000000.0 * scale / rate);
            width = r.I32(strf->Body + 4);
            const qint32 h = r.I32(strf->Body + 8);
            const quint16 bits = r.U16(strf->Body + 14);
            const quint32 compression = r.U32(strf->Body + 16);
            // Compression 0 or the four bytes "DIB " are taken as uncompressed.
            if (compression != 0 && r.Id(strf->Body + 16) != "DIB ")
                r.Damaged("the frames are compressed");
            if (bits != 24)
                r.Damaged("the frames are not 24-bit pictures");
            bottomUp = h > 0;
            // A positive height means rows stored bottom-up. INT32_MIN cannot be negated, so it
            // becomes 0 and fails the size check.
            height = h > 0 ? h : (h == INT32_MIN ? 0 : -h);
            if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
                r.Damaged("impossible picture size");
            haveVideo = true;
        }
    }
    if (!haveVideo)
        r.Damaged("no video stream");

    // Each row is padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    const qint64 stride = (3 * qint64(width) + 3) / 4 * 4;
    const qint64 frameBytes = stride * height;
    Clip clip;
    // Rounded to whole milliseconds and kept within 1..10000; with no frame time, the default of
    // 66 is used.
    clip.FrameMs = usPerFrame > 0 ? int(std::clamp<qint64>((usPerFrame + 500) / 1000, 1, 10000)) : 66;

    // Frames: '00db' chunks, also inside 'rec ' lists.
    std::vector<Chunk> pending = r.Chunks(movi->Body + 4, movi->Body + movi->Size);
    std::vector<Chunk> frames;
    for (const Chunk& c : pending) {
        // Frames are looked for one level deep in 'rec ' lists; other lists in movi are skipped.
        if (c.Id == "LIST" && c.Size >= 4 && r.Id(c.Body) == "rec ") {
            for (const Chunk& inner : r.Chunks(c.Body + 4, c.Body + c.Size))
                if (inner.Id == "00db")
                    frames.push_back(inner);
        } else if (c.Id == "00db") {
            frames.push_back(c);
        }
    }
    if (frames.empty())
        r.Damaged("no frames");
    if (frames.size() > std::size_t(MaxFrames))
        r.Damaged("too many frames");

    for (const Chunk& c : frames) {
        // A longer chunk is accepted, and bytes beyond frameBytes are ignored.
        if (c.Size < frameBytes)
            r.Damaged("a frame is shorter than its picture size");
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            r.Damaged("a frame cannot be held in memory");
        const auto* base = reinterpret_cast<const uchar*>(data.constData() + c.Body);
        for (int y = 0; y < height; ++y) {
            // For a bottom-up clip, the last stored row becomes image row 0.
            const uchar* row = base + (bottomUp ? (height - 1 - y) : y) * stride;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        }
        clip.Frames.push_back(std::move(image));
    }
    return clip;
}

} // namespace

// Current is the frame shown. StopFrame is the one shown whenever the clip is not playing, kept
// even before a clip is loaded.
struct ClipPlayer::Impl {
    QString FileName;
    Clip Loaded;
    int Current = 0;
    int StopFrame = 0;
    bool Active = false;
    QTimer Timer;
};

ClipPlayer::ClipPlayer(QWidget* parent) : QWidget(parent), impl_(std::make_unique<Impl>())
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    impl_->Timer.setTimerType(Qt::PreciseTimer);
    connect(&impl_->Timer, &QTimer::timeout, this, [this] {
        // One repetition: stay on the last frame at the end.
        if (impl_->Current + 1 >= int(impl_->Loaded.Frames.size())) {
            impl_->Timer.stop();
            // Current stays on the last frame; it does not return to the stop frame as
            // SetActive(false) would make it.
            impl_->Active = false;
            return;
        }
        ++impl_->Current;
        update();
    });
}

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::SetFileName(const QString& path)
{
    // The old clip is dropped and the empty player repainted before reading, so when ReadClip
    // throws, the player holds the new name and no frames.
    SetActive(false);
    impl_->FileName = path;
    impl_->Loaded = Clip{};
    impl_->Current = 0;
    update();
    impl_->Loaded = ReadClip(path);
    // ReadClip refuses a clip without frames, so FrameCount() - 1 is at least 0 here.
    impl_->Current = std::clamp(impl_->StopFrame, 0, FrameCount() - 1);
}

QString ClipPlayer::FileName() const
{
    return impl_->FileName;
}

void ClipPlayer::SetStopFrame(int frame)
{
    impl_->StopFrame = frame;
    // While playing, a new stop frame only takes effect when playing stops.
    if (!impl_->Active && FrameCount() > 0) {
        impl_->Current = std::clamp(frame, 0, FrameCount() - 1);
        update();
    }
}

void ClipPlayer::SetActive(bool active)
{
    if (active) {
        if (FrameCount() == 0)
            return;
        impl_->Active = true;
        // Each start plays from frame 0 at the clip's frame time.
        impl_->Current = 0;
        impl_->Timer.start(impl_->Loaded.FrameMs);
    } else {
        impl_->Timer.stop();
        impl_->Active = false;
        // Stopping shows the stop frame again, clamped to the clip.
        if (FrameCount() > 0)
            impl_->Current = std::clamp(impl_->StopFrame, 0, FrameCount() - 1);
    }
    update();
}

bool ClipPlayer::Active() const
{
    return impl_->Active;
}

int ClipPlayer::FrameCount() const
{
    return int(impl_->Loaded.Frames.size());
}

int ClipPlayer::CurrentFrame() const
{
    return impl_->Current;
}

QImage ClipPlayer::Frame(int index) const
{
    // An out-of-range index gives a null image.
    if (index < 0 || index >= FrameCount())
        return {};
    return impl_->Loaded.Frames[std::size_t(index)];
}

void ClipPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (FrameCount() == 0)
        return;
    const QImage& frame = impl_->Loaded.Frames[std::size_t(std::clamp(impl_->Current, 0, FrameCount() - 1))];
    // Centred, as the clip may be smaller or larger than the control.
    painter.drawImage(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame);
}
