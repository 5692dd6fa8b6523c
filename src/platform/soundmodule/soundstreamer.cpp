#include "platform/soundmodule/soundstreamer.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>

namespace {

// How much a stream holds ahead of what the server plays: a sound that follows another in the
// same stream is heard that much later, at most. Below about 50 ms the server's requests come
// too close together for the 20 ms in which Qt hands data over.
constexpr int kStreamAheadMs = 60;

// The silence before the first sound of a new stream. A server that rewinds does so as the
// stream's first data arrive, and the first milliseconds of the stream are lost on the way
// (PulseAudio's null sink drops about 8 ms); a click of the toolbar is hardly longer than that.
constexpr int kLeadMs = 10;

// The silence after a sound: once the stream has read it, the server has played the sound and
// can no longer rewind to it, and the stream goes. A server that renders far ahead (a null
// sink renders up to 2 s while nothing plays) takes that much longer to read it.
constexpr int kTrailMs = 200;

// A sound fed this long ago that the server has still not begun to play is not cut off by the
// next one but played before it: the server is behind (a null sink starts a stream up to 2 s
// late), and cutting off would lose it unheard.
constexpr int kBehindMs = 150;

// A sound the sound thread takes later than this (it waited for a server that did not answer)
// is not played any more: it belonged to a click long past.
constexpr qint64 kStaleMs = 400;

qsizetype bytesFor(const QAudioFormat &format, int ms)
{
    return qsizetype(format.bytesForDuration(qint64(ms) * 1000));
}

} // namespace

SoundFeed::SoundFeed()
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SoundFeed::feed(const QByteArray &pcm, qsizetype silence, bool queued)
{
    m_pcm = queued ? m_pcm.sliced(m_pos) + pcm : pcm;
    m_lastStart = m_read + (m_pcm.size() - pcm.size());
    m_pos = 0;
    m_silence = silence;
    Q_EMIT readyRead();
}

void SoundFeed::cutOff()
{
    m_pos = m_pcm.size();
}

qint64 SoundFeed::bytesAvailable() const
{
    return qint64(m_pcm.size() - m_pos + m_silence) + QIODevice::bytesAvailable();
}

qint64 SoundFeed::readData(char *data, qint64 maxSize)
{
    const qsizetype sound = std::min<qsizetype>(qsizetype(maxSize), m_pcm.size() - m_pos);
    std::memcpy(data, m_pcm.constData() + m_pos, size_t(sound));
    m_pos += sound;
    const qsizetype quiet = std::min<qsizetype>(qsizetype(maxSize) - sound, m_silence);
    std::memset(data + sound, 0, size_t(quiet));
    m_silence -= quiet;
    m_read += sound + quiet;
    return sound + quiet;
}

struct SoundStreamer::Voice
{
    std::unique_ptr<QAudioSink> sink;
    SoundFeed feed;
    QAudioDevice device;
    QAudioFormat format;
    quint64 generation = 0; // of the sound it plays or played last
    QElapsedTimer fed;      // since that sound was fed
};

SoundStreamer::SoundStreamer(SoundHandover &handover) : m_handover(handover) {}

SoundStreamer::~SoundStreamer()
{
    stopAll();
    // What was released last is still waiting for the event loop, which no longer runs.
    delete m_released.data();
}

void SoundStreamer::takeRequest()
{
    std::optional<SoundRequest> request = m_handover.take();
    if (!request)
        return;
    deal(*request);
    m_handover.dealtWith();
}

void SoundStreamer::deal(const SoundRequest &request)
{
    if (!request.sound.isValid()) {
        // A stop, or a sound that could not be decoded: what plays ends at once.
        stopAll();
        m_handover.ended(request.generation);
        return;
    }
    if (request.handed.elapsed() > kStaleMs) {
        cutOff(nullptr);
        m_handover.settle(request.generation, Sound::Outcome::NoDevice, false);
        return;
    }
    play(request);
}

void SoundStreamer::play(const SoundRequest &request)
{
    const DecodedSound &sound = request.sound;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        cutOff(nullptr);
        m_handover.settle(request.generation, Sound::Outcome::NoDevice, false);
        return;
    }
    QAudioFormat format;
    format.setSampleRate(sound.rate);
    format.setChannelCount(sound.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        const QAudioFormat preferred = device.preferredFormat();
        format.setSampleRate(preferred.sampleRate());
        format.setChannelCount(preferred.channelCount());
        if (!device.isFormatSupported(format))
            format.setSampleFormat(preferred.sampleFormat());
    }
    const QByteArray pcm = encodeSamples(
        convertSound(sound, format.sampleRate(), format.channelCount()), format.sampleFormat());
    if (pcm.isEmpty()) {
        cutOff(nullptr);
        m_handover.settle(request.generation, Sound::Outcome::Undecodable, false);
        return;
    }
    Voice *voice = voiceFor(device, format);
    cutOff(voice);
    const qsizetype lead = voice->sink ? 0 : bytesFor(format, kLeadMs);
    voice->feed.feed(QByteArray(lead, 0) + pcm, bytesFor(format, kTrailMs), behind(voice));
    voice->fed.start();
    voice->generation = request.generation;
    if (!voice->sink)
        open(voice);
    if (!holds(voice)) {
        m_handover.settle(request.generation, Sound::Outcome::NoDevice, false);
        return;
    }
    if (request.handed.elapsed() > kStaleMs) {
        // The server answered too late for this sound; its stream stays for the next one.
        voice->feed.cutOff();
        m_handover.settle(request.generation, Sound::Outcome::NoDevice, false);
        return;
    }
    m_handover.settle(request.generation, Sound::Outcome::Started, true);
}

void SoundStreamer::open(Voice *voice)
{
    voice->sink = std::make_unique<QAudioSink>(voice->device, voice->format);
    voice->sink->setBufferSize(bytesFor(voice->format, kStreamAheadMs));
    // The sink may tell of an underrun from PulseAudio's thread: the voice is looked up again
    // when that news arrives here.
    QAudioSink *sink = voice->sink.get();
    connect(sink, &QAudioSink::stateChanged, this, [this, sink] {
        const auto it = std::find_if(m_voices.begin(), m_voices.end(),
                                     [sink](const auto &v) { return v->sink.get() == sink; });
        if (it == m_voices.end())
            return;
        const QAudio::Error error = sink->error();
        const bool failed =
            error == QAudio::OpenError || error == QAudio::FatalError || error == QAudio::IOError;
        if (failed || (sink->state() == QAudio::IdleState && (*it)->feed.exhausted()))
            release(it->get());
    });
    // Opening the stream is where Qt waits for the server, without a time limit: on this
    // thread alone.
    voice->sink->start(&voice->feed);
    if (holds(voice) && voice->sink->state() == QAudio::StoppedState)
        release(voice);
}

bool SoundStreamer::holds(const Voice *voice) const
{
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [voice](const auto &v) { return v.get() == voice; });
}

SoundStreamer::Voice *SoundStreamer::voiceFor(const QAudioDevice &device,
                                              const QAudioFormat &format)
{
    // A stream plays one format on one device; the user may have switched the default output.
    for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
        if ((*it)->sink && (*it)->device == device && (*it)->format == format) {
            std::rotate(it, it + 1, m_voices.end());
            return m_voices.back().get();
        }
    }
    m_voices.push_back(std::make_unique<Voice>());
    m_voices.back()->device = device;
    m_voices.back()->format = format;
    return m_voices.back().get();
}

bool SoundStreamer::behind(const Voice *voice) const
{
    return voice->sink && voice->fed.isValid() && voice->fed.elapsed() > kBehindMs &&
           !voice->feed.lastBegun(voice->sink->bufferSize());
}

void SoundStreamer::cutOff(const Voice *except)
{
    // What a stream has already taken plays out (at most kStreamAheadMs): a stream that went at
    // once would take along what the server has not played yet.
    for (const auto &voice : m_voices) {
        if (voice.get() != except && !behind(voice.get()))
            voice->feed.cutOff();
    }
}

void SoundStreamer::stopAll()
{
    while (!m_voices.empty())
        release(m_voices.back().get());
}

void SoundStreamer::release(Voice *voice)
{
    const auto it = std::find_if(m_voices.begin(), m_voices.end(),
                                 [voice](const auto &v) { return v.get() == voice; });
    if (it == m_voices.end())
        return;
    std::unique_ptr<Voice> gone = std::move(*it);
    m_voices.erase(it);
    if (gone->sink) {
        gone->sink->disconnect(this);
        gone->sink->stop();
        // Qt's PulseAudio sink runs the event loop while it is destroyed; inside a request that
        // would take the next request before this one is done. It goes once the event loop is
        // back at the top. The feed it reads from is gone by then: a stopped sink reads nothing.
        m_released = gone->sink.release();
        m_released->deleteLater();
    }
    m_handover.ended(gone->generation);
}
