/*
 * Runs one drawing pass inside an exception guard and folds what was thrown and what the pass
 * itself returned into one outcome and message. The drawing state is prepared first, new or on the
 * memory of an earlier one, and handed to the result before the pass begins. The host then stands
 * between the pass and the job control, passing layers one way and stop requests the other.
 */
#include "view/OffscreenDrawing.h"

#include "core/FloatFault.h"
#include "view/Draw3D.h"

#include <exception>
#include <new>

namespace {

// Passes the pass's questions and layers on to the control; the error box
// of the pass is the result's message.
class OffscreenHost final : public PassHost {
  public:
    OffscreenHost(const TDraw3D& draw, const OffscreenRequest& request, JobControl& control)
        : draw_(draw), request_(request), control_(control) {}

    void LayerDone() override {
        ++layers_;
        if (request_.layerDone) request_.layerDone(draw_);
        control_.Report(layers_, 0);
    }
    void ShowError(const std::string&) override {}
    bool Cancelled() override { return control_.ShouldStop(); }
    bool SeesPictureWhileDrawing() const override { return bool(request_.layerDone); }

  private:
    const TDraw3D& draw_;
    const OffscreenRequest& request_;
    JobControl& control_;
    std::int64_t layers_ = 0;
};

} // namespace

JobEnd RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const FloatFault& fault) {
        return {JobOutcome::Fault, fault.what()};
    } catch (const std::bad_alloc&) {
        // This handler has to come before the one for std::exception, the base class, which would
        // otherwise report Error.
        return {JobOutcome::OutOfMemory, kOutOfMemoryMessage};
    } catch (const std::exception& e) {
        return {JobOutcome::Error, e.what()};
    }
    return {};
}

OffscreenResult DrawOffscreen(const OffscreenRequest& request, JobControl& control) {
    return DrawOffscreen(request, control, nullptr);
}

OffscreenResult DrawOffscreen(const OffscreenRequest& request, JobControl& control,
                              std::unique_ptr<TDraw3D> used) {
    OffscreenResult result;
    if (request.inputs) result.inputs = *request.inputs;
    const JobEnd end = RunGuarded([&] {
        std::unique_ptr<TDraw3D> draw = std::move(used);
        if (draw) {
            // The surface is moved out before the state is overwritten and moved back after, so
            // everything else returns to its defaults while the pixel memory survives.
            PixelSurface memory = std::move(draw->Surface);
            *draw = TDraw3D();
            draw->Surface = std::move(memory);
        } else {
            draw = std::make_unique<TDraw3D>();
        }
        draw->SetImageSize(request.width, request.height);
        if (request.clearWhite) draw->ClearImage(Color{255, 255, 255});
        draw->Recorder = request.recorder;
        // Handed over before the pass, so that a fault thrown in it still leaves the caller the
        // picture drawn so far.
        result.draw = std::move(draw);
        if (!request.inputs) return;
        TDraw3D& d = *result.draw;
        if (request.completeTopBound)
            result.inputs.Y2 = CompleteTopBound(d, result.inputs, request.width, request.height);
        OffscreenHost host(d, request, control);
        result.passStarted = true;
        result.pass = RunDrawingPass(d, result.inputs, host, &result.stats, request.tuning);
    });
    // The recorder is the caller's, so the returned state must not go on pointing to it.
    if (result.draw) result.draw->Recorder = nullptr;
    result.outcome = end.outcome;
    result.message = end.message;
    // result.pass counts only when nothing was thrown: after an exception it still holds its
    // default, Finished, which would hide the fault.
    if (end.outcome == JobOutcome::Finished) {
        if (result.pass.outcome == PassOutcome::Error) {
            result.outcome = JobOutcome::Error;
            result.message = result.pass.message;
        } else if (result.pass.outcome == PassOutcome::Cancelled) {
            result.outcome = JobOutcome::Cancelled;
        }
    } else if (end.outcome == JobOutcome::OutOfMemory) {
        // What little was drawn is given back, to be freed at once.
        result.draw.reset();
    }
    return result;
}
