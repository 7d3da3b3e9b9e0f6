// The per-sample state machine of the packet tools and their progress lines.
#include "tool_protocol.h"

#include "program.h"
#include "tavo.h"
#include "Resource/exit.h"
#include "Resource/fprintf.h"
#include "Resource/fsl.h"
#include "Resource/simulator.h"

// Collects one sample per call until a packet is full, then has the tool's callback write it, all
// within the call of the last sample. The state and trigger live in current_tool's record, while
// the sample index and packet count belong to the caller, who must keep them between calls.
// Progress lines run alongside and leave out the step when it equals the shared index below.
std::int64_t last_progress_index = -1;

std::int64_t current_step() { return static_cast<std::int64_t>(simulator_index); }

double tool_sampling_frequency() {
    // FSL is read afresh at each call, so the result follows a change of current_segment.
    if (program_tool_settings.fs_from_segment) return static_cast<double>(FSL[current_segment]);
    return program_tool_settings.fixed_fs;
}

namespace {

// Title, body and step part of one line to the given streams; false for a
// type the form does not know.
bool print_line_parts(std::FILE* first, std::FILE* second, std::int32_t type, std::int32_t packet,
                      std::int32_t sub, const char* title, std::int32_t instance) {
    // Two blanks stand before the arrow here and six in the forms without a sub number, which
    // makes up for the four characters of ".000" and keeps the arrows in one column.
    const char* step_format = "  <- %-lld%*s";
    switch (type) {
        case TOOL_LINE_COLLECT_SUB:
            f2printf(first, second, "TAVO Tools Information:     (%15s[%d])", title, instance);
            // The sub number of a Collect line counts from 1 but is printed from 0: packet 2, sub
            // 3 gives "002.002". Zero or less prints as 000.
            f2printf(first, second, " Collect  # %03d.%03d", packet, sub > 0 ? sub - 1 : 0);
            break;
        case TOOL_LINE_PROCESS_SUB:
            f2printf(first, second, "TAVO Tools Information:     (%15s[%d])", title, instance);
            f2printf(first, second, " Process  # %03d.%03d", packet, sub);
            break;
        case TOOL_LINE_PROCESS:
            f2printf(first, second, "TAVO Tools Information:     (%15s[%d])", title, instance);
            f2printf(first, second, " Process  # %03d", packet);
            step_format = "      <- %-lld%*s";
            break;
        case TOOL_LINE_END_SUB:
            f2printf(first, second, "TAVO Tools Information:     (%15s[%d])", title, instance);
            f2printf(first, second, " End      # %03d.%03d", packet, sub >= 0 ? sub : 0);
            break;
        case TOOL_LINE_END:
            f2printf(first, second, "TAVO Tools Information:     (%15s[%d])", title, instance);
            f2printf(first, second, " End      # %03d", packet);
            step_format = "      <- %-lld%*s";
            break;
        default:
            return false;
    }
    std::int64_t step = current_step();
    if (step != last_progress_index)
        f2printf(first, second, step_format, static_cast<long long>(step), 40, " ");
    return true;
}

}  // namespace

void tool_process_line(std::int32_t type, std::int32_t packet, std::int32_t sub, const char* title,
                       std::int32_t instance) {
    bool printed;
    if (program_tool_settings.progress_form == TOOL_PROGRESS_BENCH) {
        std::FILE* second = type == TOOL_LINE_PROCESS_SUB ? nullptr : log_stream;
        printed = print_line_parts(stderr, second, type, packet, sub, title, instance);
    } else if (type == TOOL_LINE_PROCESS_SUB || type == TOOL_LINE_PROCESS) {
        printed = print_line_parts(stderr, nullptr, type, packet, sub, title, instance);
    } else {
        // Outside the bench form the Collect and End types print nothing, yet the step is still
        // recorded below.
        printed = false;
    }
    if (printed) {
        f2printf(stderr, log_stream, "\n");
        f2flush(stderr, log_stream);
    }
    // Recorded only after printing, because print_line_parts compares the step with the former
    // value.
    last_progress_index = current_step();
}

std::int64_t tool_packet_sample(ToolProgressForm form, const PacketToolRun& run, std::int32_t& sample_index,
                                std::int32_t& packets_done, double* samples, std::int32_t n, double value,
                                double normalization, std::int32_t instance) {
    ToolControl* control = current_tool;
    switch (control->state) {
        case TOOL_IDLE:
            // The trigger is looked at only in the idle state and cleared when a packet is done,
            // so one raised during collection starts no second packet.
            if (control->trigger == 0) break;
            if (form == TOOL_PROGRESS_DELAYED) {
                const std::int64_t* delay = program_tool_settings.tool_start_delay;
                control->state = TOOL_DELAY;
                // The delay is counted up from a negative index. With a delay of 3 the index
                // starts at -3, this call and the next two raise it to 0, and the fourth call
                // stores samples[0].
                sample_index = static_cast<std::int32_t>(delay ? -delay[current_segment] : 0);
            } else {
                control->state = TOOL_COLLECT;
                sample_index = 0;
                if (form == TOOL_PROGRESS_BENCH)
                    tool_process_line(TOOL_LINE_COLLECT_SUB, packets_done, 1, run.title, instance);
                // Without a delay the triggering call already stores the first sample.
                goto collect;
            }
            [[fallthrough]];
        case TOOL_DELAY:
            if (sample_index < 0) {
                ++sample_index;
                break;
            }
            last_progress_index = current_step();
            control->state = TOOL_COLLECT;
            [[fallthrough]];
        case TOOL_COLLECT:
        collect:
            samples[sample_index] = value / normalization;
            ++sample_index;
            // With n = 4, three calls leave here; the fourth stores samples[3] and goes on to
            // process the packet in the same call.
            if (sample_index < n) break;
            control->state = TOOL_PROCESS;
            [[fallthrough]];
        case TOOL_PROCESS:
            if (packets_done > 0 && run.stream) f1printf(run.stream, "\n\n");
            if (form != TOOL_PROGRESS_SILENT)
                tool_process_line(TOOL_LINE_PROCESS, packets_done, 0, run.title, instance);
            // Set in the silent form too, where no line was printed to do it, so that a progress
            // line from the callback in this step omits the step.
            last_progress_index = current_step();
            run.packet(packets_done, instance);
            if (form == TOOL_PROGRESS_BENCH) tool_process_line(TOOL_LINE_END, packets_done, 0, run.title, instance);
            // Counted only after the callback and the End line, so both carry the same number, 0
            // for the first packet.
            ++packets_done;
            last_progress_index = current_step();
            control->trigger = 0;
            control->state = TOOL_IDLE;
            break;
        default:
            break;
    }
    control->result = packets_done;
    return packets_done;
}
