/*
 * Gathers PDF operators in a growing buffer, compresses them in batches on worker threads and
 * writes them as numbered objects whose offsets end up in the cross-reference table. Ended streams
 * travel as a job from the thread making the pages to a worker and back: dispatch queues it, a
 * worker fills in its compressed form, and writeOldest writes it and keeps its buffers for another
 * batch. Workers never touch the sink, so streams go out in the order they ended. drain must come
 * before the sink's finish, as it hands over and writes the last, incomplete batch.
 */
#include "postscript/pdf_output.h"

#include "support/blocks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <libdeflate.h>
#include <mutex>
#include <new>
#include <thread>

void PdfContent::grow(size_t n) {
    // At least double, so that many small additions copy the text rarely: a full buffer of 65536
    // bytes asked for 10 more becomes 131072, while a request beyond the double gets just what it
    // needs.
    const size_t capacity = std::max(capacity_ * 2, std::max<size_t>(size_ + n, size_t{64} * 1024));
    std::unique_ptr<char[]> text(new char[capacity]);
    if (size_ != 0) {
        std::memcpy(text.get(), text_.get(), size_);
    }
    text_ = std::move(text);
    capacity_ = capacity;
}

void PdfContent::putInt(long long value) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%lld", value);
    puts(std::string_view(text, static_cast<size_t>(n)));
}

void PdfContent::putNumber(double value) {
    // The layout keeps lengths within the float range; a PDF real has no exponent form.
    value = std::clamp(value, -double(FLT_MAX), double(FLT_MAX));
    // FLT_MAX has 39 digits before the point; with a sign, the point and four decimals that makes
    // 45 characters, so no value is cut.
    char text[64];
    int n = std::snprintf(text, sizeof text, "%.4f", value);
    // The point stops this loop, so zeros of the whole part survive: "100.0000" becomes "100."
    // here and "100" below, and "12.5000" becomes "12.5".
    while (n > 0 && text[n - 1] == '0') {
        --n;
    }
    if (n > 0 && text[n - 1] == '.') {
        --n;
    }
    // A tiny negative value such as -0.00001 prints as "-0.0000" and is down to "-0" by now.
    if (n == 2 && text[0] == '-' && text[1] == '0') {
        text[0] = '0', n = 1;
    }
    puts(std::string_view(text, static_cast<size_t>(n)));
}

void PdfContent::putNumbers(std::initializer_list<double> values) {
    const char* between = "";
    for (const double value : values) {
        puts(between);
        putNumber(value);
        between = " ";
    }
}

void PdfContent::putStringBody(const char* text, size_t n) {
    char* to = room(2 * n + kEscapeOverrun);
    size_ = static_cast<size_t>(escapeDelimiters(to, text, n) - text_.get());
}

void PdfContent::putHexString(const unsigned char* bytes, size_t n) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char* to = room(2 * n + 2);
    *to++ = '<';
    for (size_t i = 0; i < n; ++i) {
        *to++ = kHex[bytes[i] >> 4];
        *to++ = kHex[bytes[i] & 15];
    }
    *to++ = '>';
    size_ += 2 * n + 2;
}

void PdfContent::putName(const char* name, size_t n) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    put('/');
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A zero byte never reaches strchr, which would match it with the end of its list, because
        // everything below "!" is caught first. A blank comes out as "#20".
        if (c < '!' || c > '~' || std::strchr("#()<>[]{}/%", c) != nullptr) {
            const char escaped[3] = {'#', kHex[c >> 4], kHex[c & 15]};
            puts(std::string_view(escaped, 3));
        } else {
            put(static_cast<char>(c));
        }
    }
}

PdfDeflater::PdfDeflater() : compressor_(libdeflate_alloc_compressor(kLevel)) {
    if (compressor_ == nullptr) {
        throw std::bad_alloc();
    }
}

PdfDeflater::~PdfDeflater() {
    libdeflate_free_compressor(compressor_);
}

std::string_view PdfDeflater::compress(const char* data, size_t n) {
    const size_t bound = libdeflate_zlib_compress_bound(compressor_, n);
    if (out_.size() < bound) {
        out_.resize(bound);
    }
    const size_t size = libdeflate_zlib_compress(compressor_, data, n, out_.data(), out_.size());
    return {out_.data(), size};
}

void PdfSink::putInt(long long value) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%lld", value);
    write(text, static_cast<size_t>(n));
}

uint32_t PdfSink::reserve() {
    offsets_.push_back(0);
    return static_cast<uint32_t>(offsets_.size());
}

void PdfSink::beginObject(uint32_t n) {
    offsets_[n - 1] = offset_;
    putInt(n);
    puts(" 0 obj\n");
}

void PdfSink::compressedStreamObject(uint32_t n, std::string_view compressed) {
    beginObject(n);
    puts("<</Filter/FlateDecode/Length ");
    putInt(static_cast<long long>(compressed.size()));
    puts(">>stream\n");
    write(compressed.data(), compressed.size());
    puts("\nendstream");
    endObject();
}

void PdfSink::streamObject(uint32_t n, std::string_view dictionary, const char* data, size_t size,
                           bool compress) {
    std::string_view body(data, size);
    if (compress) {
        // The view points into the deflater's buffer, so the body is written before anything else
        // is compressed. Compression comes first because /Length stands before the data.
        body = deflater_.compress(data, size);
    }
    beginObject(n);
    puts("<<");
    puts(dictionary);
    if (compress) {
        puts("/Filter/FlateDecode");
    }
    puts("/Length ");
    putInt(static_cast<long long>(body.size()));
    puts(">>stream\n");
    write(body.data(), body.size());
    puts("\nendstream");
    endObject();
}

void PdfSink::valueObject(uint32_t n, std::string_view value) {
    beginObject(n);
    puts(value);
    endObject();
}

void PdfSink::finish(std::string_view trailer) {
    const uint64_t xref = offset_;
    puts("xref\n0 ");
    putInt(static_cast<long long>(offsets_.size()) + 1);
    puts("\n0000000000 65535 f \n");
    for (const uint64_t at : offsets_) {
        char entry[32];
        // Each entry must be exactly 20 bytes, its two-byte end included, because readers find
        // object n by multiplying: offset 15 gives "0000000015 00000 n", a blank and a line feed.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(at));
        write(entry, 20);
    }
    puts("trailer\n<</Size ");
    putInt(static_cast<long long>(offsets_.size()) + 1);
    puts(trailer);
    puts(">>\nstartxref\n");
    putInt(static_cast<long long>(xref));
    puts("\n%%EOF\n");
}

// A batch of streams on its way: their contents one after the other (stream i ends at
// streams[i].second), and once compressed their compressed forms.
struct PdfStreamQueue::Job {
    PdfContent content;
    std::vector<std::pair<uint32_t, size_t>> streams;
    std::vector<char> compressed;
    std::vector<size_t> compressedEnds;
    bool done = false;

    void compress(PdfDeflater& deflater) {
        size_t from = 0;
        size_t to = 0;
        compressedEnds.clear();
        for (const auto& stream : streams) {
            const std::string_view out =
                deflater.compress(content.data() + from, stream.second - from);
            if (compressed.size() < to + out.size()) {
                compressed.resize(std::max(2 * compressed.size(), to + out.size()));
            }
            // Copied because the deflater's result lasts only until its next call. With streams
            // ending at 3000 and 7000, the second turn compresses the 4000 bytes from 3000.
            std::memcpy(compressed.data() + to, out.data(), out.size());
            to += out.size();
            compressedEnds.push_back(to);
            from = stream.second;
        }
    }
};

// What the workers and the writing thread share, under the mutex.
struct PdfStreamQueue::Shared {
    std::mutex mutex;
    std::condition_variable work;             // a job to start, or stop
    std::condition_variable done;             // a job finished
    std::deque<std::unique_ptr<Job>> pending; // in the order they were made
    // Jobs no worker has taken yet; pending owns them, and moving its pointers leaves the jobs
    // themselves in place.
    std::deque<Job*> toStart;
    std::vector<std::unique_ptr<Job>> spare; // written jobs, their buffers kept
    bool stop = false;
    std::vector<std::thread> workers;
    PdfDeflater inlineDeflater; // without workers
};

namespace {

// Workers: one less than the processors, at most four; none on a single processor.
unsigned workerCount() {
    const unsigned processors = std::thread::hardware_concurrency();
    return processors <= 1 ? 0 : std::min(processors - 1, 4u);
}

} // namespace

PdfStreamQueue::PdfStreamQueue(PdfSink& sink) : sink_(sink), shared_(new Shared) {
    Shared& s = *shared_;
    for (unsigned i = workerCount(); i > 0; --i) {
        s.workers.emplace_back([&s] {
            PdfDeflater deflater;
            std::unique_lock<std::mutex> lock(s.mutex);
            for (;;) {
                s.work.wait(lock, [&s] { return s.stop || !s.toStart.empty(); });
                // Reached with an empty queue only when stopping, so jobs already queued are still
                // compressed before the thread ends.
                if (s.toStart.empty()) {
                    return;
                }
                Job* job = s.toStart.front();
                s.toStart.pop_front();
                // Compression runs unlocked so that other workers can take jobs and new batches
                // can be queued. done is set under the lock again, so whoever sees it also sees
                // the finished bytes.
                lock.unlock();
                job->compress(deflater);
                lock.lock();
                job->done = true;
                s.done.notify_all();
            }
        });
    }
}

PdfStreamQueue::~PdfStreamQueue() {
    Shared& s = *shared_;
    {
        // Under the mutex, so that a worker between testing the condition and going to sleep
        // cannot miss the stop. The joins below keep the shared state alive until the last worker
        // has left it.
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.stop = true;
    }
    s.work.notify_all();
    for (std::thread& worker : s.workers) {
        worker.join();
    }
}

void PdfStreamQueue::endStream(uint32_t object) {
    ended_.emplace_back(object, current_.size());
    streamStart_ = current_.size();
    if (current_.size() >= kBatch) {
        dispatch();
    }
}

void PdfStreamQueue::dispatch() {
    if (ended_.empty()) {
        return;
    }
    Shared& s = *shared_;
    // Only the thread making the pages changes pending, so it reads the size without the lock.
    // Writing the oldest also returns a job to spare, to be taken just below.
    if (s.pending.size() >= kMaxPending) {
        writeOldest();
    }
    std::unique_ptr<Job> job;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.spare.empty()) {
            job = std::move(s.spare.back());
            s.spare.pop_back();
        }
    }
    if (!job) {
        job = std::make_unique<Job>();
    }
    // A job from spare is still marked as done and would otherwise be written before its new batch
    // is compressed.
    job->done = false;
    job->content.clear();
    // The job takes the streams; what follows the last one (nothing, at a stream's end) stays.
    job->content.swap(current_);
    current_.clear();
    job->streams.swap(ended_);
    ended_.clear();
    streamStart_ = 0;
    if (s.workers.empty()) {
        // Compressed now, written when it would have been with workers: the same document.
        job->compress(s.inlineDeflater);
        job->done = true;
        s.pending.push_back(std::move(job));
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.toStart.push_back(job.get());
        s.pending.push_back(std::move(job));
    }
    s.work.notify_one();
}

void PdfStreamQueue::writeOldest() {
    Shared& s = *shared_;
    std::unique_ptr<Job> job;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        // Later batches may finish first; waiting for the front alone keeps the order.
        s.done.wait(lock, [&s] { return s.pending.front()->done; });
        job = std::move(s.pending.front());
        s.pending.pop_front();
    }
    size_t from = 0;
    for (size_t i = 0; i < job->streams.size(); ++i) {
        const size_t to = job->compressedEnds[i];
        sink_.compressedStreamObject(job->streams[i].first,
                                     std::string_view(job->compressed.data() + from, to - from));
        from = to;
    }
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.spare.push_back(std::move(job));
}

void PdfStreamQueue::drain() {
    // The last batch may be short of kBatch, in which case no endStream has handed it over.
    dispatch();
    while (!shared_->pending.empty()) {
        writeOldest();
    }
}
