// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/JpegPlanes.h"

#include "encoding/JpegCommon.h"
#include "platform/JpegCodec.h"

#include <algorithm>
#include <cstring>

namespace brelin {
namespace {

// The decompression steps that may jump; kept apart from every C++ object.
struct PlaneDecodeJob
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    std::span<const uint8_t> bytes;
    int shrink;
    bool unsupported;
    int count;
    int width[3], height[3]; // samples of each plane
    size_t stride[3];        // whole DCT blocks
    int rows[3];             // whole iMCU rows
    int blockRows[3];        // rows of one plane in one iMCU row
    int imageW, imageH;
    double shareX[3], shareY[3];
    uint8_t* pixels[3];
    int ring[3]; // rows held, 0 for the whole plane
    RowProgress* progress[3];
    RowProgress* released[3];         // for ring planes: rows the reader no longer needs
    bool stopped;                     // the reader of a ring gave up, or the decode was abandoned
    const std::atomic<bool>* abandon; // may be null
    JSAMPROW* pointers[3];            // caller's, blockRows[c] each
};

bool runPlaneHeader(PlaneDecodeJob& job)
{
    if (setjmp(job.err.jump)) {
        jpeg_destroy_decompress(&job.cinfo);
        return false;
    }
    openDecompress(job.cinfo, job.err, job.bytes);
    const J_COLOR_SPACE space = job.cinfo.jpeg_color_space;
    job.unsupported = !((space == JCS_YCbCr && job.cinfo.num_components == 3) ||
                        (space == JCS_GRAYSCALE && job.cinfo.num_components == 1));
    if (job.unsupported) {
        jpeg_destroy_decompress(&job.cinfo);
        return true;
    }
    job.cinfo.scale_num = 1;
    job.cinfo.scale_denom = unsigned(job.shrink);
    job.cinfo.raw_data_out = TRUE;
    job.cinfo.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&job.cinfo);
    job.count = job.cinfo.num_components;
    job.imageW = int(job.cinfo.output_width);
    job.imageH = int(job.cinfo.output_height);
    for (int c = 0; c < job.count; ++c) {
        const jpeg_component_info& comp = job.cinfo.comp_info[c];
        const int block = comp.DCT_scaled_size;
        job.width[c] = int(comp.downsampled_width);
        job.height[c] = int(comp.downsampled_height);
        // Whole MCUs across, so that even blocks the decoder skips have room.
        const JDIMENSION mcus = (comp.width_in_blocks + JDIMENSION(comp.h_samp_factor) - 1) /
                                JDIMENSION(comp.h_samp_factor);
        job.stride[c] = size_t(mcus) * size_t(comp.h_samp_factor) * size_t(block);
        job.blockRows[c] = comp.v_samp_factor * block;
        job.rows[c] = int(job.cinfo.total_iMCU_rows) * job.blockRows[c];
        // As the sampling factors say, not as the rounded sizes do, so that 4:2:0 chroma at
        // its own size counts as exactly half.
        job.shareX[c] = double(comp.h_samp_factor * block) /
                        (job.cinfo.max_h_samp_factor * job.cinfo.min_DCT_scaled_size);
        job.shareY[c] = double(comp.v_samp_factor * block) /
                        (job.cinfo.max_v_samp_factor * job.cinfo.min_DCT_scaled_size);
    }
    return true;
}

bool runPlaneDecode(PlaneDecodeJob& job)
{
    if (setjmp(job.err.jump)) {
        jpeg_destroy_decompress(&job.cinfo);
        return false;
    }
    jpeg_start_decompress(&job.cinfo);
    const JDIMENSION lines =
        JDIMENSION(job.cinfo.max_v_samp_factor * job.cinfo.min_DCT_scaled_size);
    for (JDIMENSION imcu = 0; imcu < job.cinfo.total_iMCU_rows; ++imcu) {
        if (job.abandon && job.abandon->load(std::memory_order_relaxed)) {
            job.stopped = true;
            jpeg_destroy_decompress(&job.cinfo);
            return false;
        }
        JSAMPARRAY planes[3];
        for (int c = 0; c < job.count; ++c) {
            const int first = int(imcu) * job.blockRows[c];
            const int end = first + job.blockRows[c];
            // A ring's oldest rows are overwritten only once the reader is past them.
            if (job.ring[c] && !job.released[c]->waitFor(end - job.ring[c])) {
                job.stopped = true;
                jpeg_destroy_decompress(&job.cinfo);
                return false;
            }
            for (int r = 0; r < job.blockRows[c]; ++r) {
                const int y = job.ring[c] ? (first + r) % job.ring[c] : first + r;
                job.pointers[c][r] = job.pixels[c] + size_t(y) * job.stride[c];
            }
            planes[c] = job.pointers[c];
        }
        jpeg_read_raw_data(&job.cinfo, planes, lines);
        for (int c = 0; c < job.count; ++c)
            job.progress[c]->publish(std::min(job.height[c], int(imcu + 1) * job.blockRows[c]));
    }
    jpeg_finish_decompress(&job.cinfo);
    jpeg_destroy_decompress(&job.cinfo);
    return true;
}

} // namespace

struct JpegPlaneDecoder::Job : PlaneDecodeJob
{
};

std::unique_ptr<JpegPlaneDecoder> JpegPlaneDecoder::open(std::span<const uint8_t> jpeg, int shrink,
                                                         JpegError& error)
{
    if (shrink != 1 && shrink != 2 && shrink != 4 && shrink != 8)
        shrink = 1;
    std::unique_ptr<JpegPlaneDecoder> d(new JpegPlaneDecoder);
    d->job_ = std::make_unique<Job>();
    Job& job = *d->job_;
    job.bytes = jpeg;
    job.shrink = shrink;
    if (!runPlaneHeader(job)) {
        job.err.fillIn(error);
        return nullptr;
    }
    if (job.unsupported) {
        error.set(JpegProblem::Other, "neither YCbCr nor grey");
        return nullptr;
    }
    d->width_ = job.imageW;
    d->height_ = job.imageH;
    d->pointerRows_.resize(size_t(job.count));
    for (int c = 0; c < job.count; ++c) {
        auto plane = std::make_unique<Bitmap>();
        plane->width = job.width[c];
        plane->height = job.height[c];
        plane->channels = 1;
        plane->rowBytes = job.stride[c];
        d->planes_.push_back(std::move(plane));
        d->progress_.push_back(std::make_unique<RowProgress>());
        d->released_.push_back(std::make_unique<RowProgress>());
        job.progress[c] = d->progress_.back().get();
        job.released[c] = d->released_.back().get();
        d->shareX_.push_back(job.shareX[c]);
        d->shareY_.push_back(job.shareY[c]);
        d->pointerRows_[size_t(c)].resize(size_t(job.blockRows[c]));
        job.pointers[c] = d->pointerRows_[size_t(c)].data();
    }
    d->opened_ = true;
    return d;
}

int JpegPlaneDecoder::blockRows(int i) const
{
    return job_->blockRows[i];
}

void JpegPlaneDecoder::setAbandonFlag(const std::atomic<bool>* abandon)
{
    job_->abandon = abandon;
}

void JpegPlaneDecoder::start(const std::vector<int>& ringRows)
{
    Job& job = *job_;
    for (int c = 0; c < job.count; ++c) {
        Bitmap& plane = *planes_[size_t(c)];
        int ring = size_t(c) < ringRows.size() ? ringRows[size_t(c)] : 0;
        // Whole blocks fit the ring, and a ring no smaller than the plane is the plane.
        ring = ring > 0 ? (ring + job.blockRows[c] - 1) / job.blockRows[c] * job.blockRows[c] : 0;
        if (ring >= job.rows[c])
            ring = 0;
        job.ring[c] = ring;
        plane.ringRows = ring;
        plane.pixels.resize(job.stride[c] * size_t(ring ? ring : job.rows[c])); // written whole
        job.pixels[c] = plane.pixels.data();
    }
    // The decompression object goes over to the decoding thread, which sets its own jump.
    opened_ = false;
    thread_ = std::thread([this] {
        ok_ = runPlaneDecode(*job_);
        for (size_t c = 0; c < progress_.size(); ++c) {
            if (ok_)
                progress_[c]->publish(planes_[c]->height);
            progress_[c]->finish();
        }
    });
}

std::unique_ptr<JpegPlaneDecoder> JpegPlaneDecoder::start(std::span<const uint8_t> jpeg, int shrink,
                                                          JpegError& error)
{
    auto d = open(jpeg, shrink, error);
    if (d)
        d->start();
    return d;
}

bool JpegPlaneDecoder::finish(JpegError& error)
{
    if (thread_.joinable())
        thread_.join();
    if (ok_)
        return true;
    if (job_->stopped)
        error.set(JpegProblem::Other, "the decode was stopped");
    else
        job_->err.fillIn(error);
    return false;
}

JpegPlaneDecoder::~JpegPlaneDecoder()
{
    if (thread_.joinable()) {
        // A reader that went away frees every row, so the decoder never waits for it.
        for (auto& r : released_)
            r->finish();
        thread_.join();
    } else if (opened_) {
        jpeg_destroy_decompress(&job_->cinfo);
    }
}

} // namespace brelin
