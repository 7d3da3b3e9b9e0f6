// Readable reports of a registered model instance: the model report and the trace printers.
#include "drim_debug.h"

#include <cstdio>
#include <cstring>

#include "drim.h"
#include "Resource/eng.h"
#include "Resource/exit.h"
#include "Resource/fprintf.h"
#include "Resource/simulator.h"

namespace {

// " [ name ]" with the instance name left-aligned in 21 characters.
void name_field(const DrimInstance* s) { f2printf(stderr, log_stream, " [ %-21s]", s->instance_name); }

// Continues the line the caller has begun and ends it, as in "  { a, b }". The first name stands
// outside the loop so that commas come only between names. A count below 1 prints nothing, the
// newline included.
void name_list(char* const* names, std::int32_t count) {
    if (count < 1) return;
    f2printf(stderr, log_stream, "  { %s", names[0]);
    for (std::int32_t i = 1; i < count; ++i) f2printf(stderr, log_stream, ", %s", names[i]);
    f2printf(stderr, log_stream, " }\n");
}

// The netlist's name for entry i of the bound pointer array, or "?" when the array, its name table
// or that entry is missing. Neither instance nor a negative i is tested here: drim_debug_parameter
// has checked both before it calls.
const char* instantiation_name(std::int32_t instance, std::int32_t i) {
    const PointerArray* array = drim_bindings[instance].pointer_array;
    if (array == nullptr || array->names == nullptr || i >= static_cast<std::int32_t>(array->count) ||
        array->names[i] == nullptr)
        return "?";
    return array->names[i];
}

}  // namespace

// The look-up comes first because it ends the run on a bad number, before drim_bindings is indexed
// with it.
void drim_debug_model(std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    f2printf(stderr, log_stream, "\nTAVO Debug Information:     (%15s[%d])  function '%s'\n\n", "drim", instance,
             drim_bindings[instance].function_name);
    if (s->rub_mode != 0) {
        name_field(s);
        f2printf(stderr, log_stream, "     rub mode %d   < < < <\n\n", s->rub_mode);
    }
    name_field(s);
    f2printf(stderr, log_stream, "     - model file     -\n\n");
    name_field(s);
    f2printf(stderr, log_stream, "     \"%s\"\n\n", s->model_file ? s->model_file : "");
    name_field(s);
    f2printf(stderr, log_stream, "     - initialization -\n\n");
    // Prints its own name field, so none is put in front of it here.
    drim_debug_rate(instance);
    name_field(s);
    // The singular and plural labels are padded to the same 17 characters, so the lists below one
    // another start in the same column.
    f2printf(stderr, log_stream, s->input_count < 2 ? "     input       " : "     inputs      ");
    name_list(s->input_names, s->input_count);
    name_field(s);
    f2printf(stderr, log_stream, s->output_count < 2 ? "     output      " : "     outputs     ");
    name_list(s->output_names, s->output_count);
    name_field(s);
    if (s->parameter_count == 0) {
        f2printf(stderr, log_stream, "     no parameter");
    } else {
        f2printf(stderr, log_stream, s->parameter_count < 2 ? "     parameter   " : "     parameters  ");
        name_list(s->parameter_names, s->parameter_count);
    }
}

void drim_debug_rate(std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    // Read through the pointer at the time of printing, so this is the present step and not the
    // s->h kept from a build. A step of 0.0001 s is reported as a rate of 10000 Hz.
    const double h = *s->h_source;
    name_field(s);
    f2printf(stderr, log_stream, "     DRIM computing rate   = (1 /%ss)", eng(h, 4));
    f2printf(stderr, log_stream, " = %sHz\n", eng(1 / h, 4));
}

// Prints one line: the netlist's name, the value, then the model's own name. i counts from 0 but
// is shown from 1; an index out of range or an unbound source table prints nothing.
void drim_debug_parameter(std::int32_t i, std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    if (i < 0 || i >= s->parameter_count || s->parameter_sources == nullptr) return;
    name_field(s);
    f2printf(stderr, log_stream, "     parameter  #%-3d", i + 1);
    const char* p = instantiation_name(instance, i);
    // Only the first 8 characters are compared, so "tavo_cst12" matches too. Such a name is left
    // blank along with its "=", and both branches print 29 characters, which keeps the values in
    // one column.
    if (std::strncmp(p, "tavo_cst", 8) == 0)
        f2printf(stderr, log_stream, "  %25s  ", " ");
    else
        f2printf(stderr, log_stream, "  %25s =", p);
    // The value comes from the live source, which can already differ from the one the last build
    // used.
    f2printf(stderr, log_stream, " %s  ->   %-25s", eng(*s->parameter_sources[i], 6), s->parameter_names[i]);
    f2printf(stderr, log_stream, "\n");
}

// Instance 0 gets one more blank line in front, which sets the passes apart when the instances
// report in rising order.
void drim_debug_loop(std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    if (instance < 1) f2printf(stderr, log_stream, "\n");
    f2printf(stderr, log_stream, "\nTAVO Debug Information:     (%15s[%d])\n\n", "drim", instance);
    name_field(s);
    // The cast makes the argument match %lld whatever integer type the index has.
    f2printf(stderr, log_stream, "     - loop           -   %-9lld", static_cast<long long>(simulator_index));
    f2printf(stderr, log_stream, "   time =  %ss\n\n", eng(static_cast<double>(simulator_time), 6));
}

// The instance is looked up before type is tested, so a bad number ends the run even with a type
// that prints nothing.
void drim_debug_step(std::int32_t instance, std::int32_t type) {
    const DrimInstance* s = drim_registered_instance(instance);
    if (type < 0 || type > 3) return;
    if (type == 1)
        f2printf(stderr, log_stream, " ****  Just before the call of function DRIM_STEP_Tminus(%d)\n\n", instance);
    else if (type == 2)
        f2printf(stderr, log_stream,
                 " ****  Between the calls of functions DRIM_STEP_Tminus(%d) and DRIM_STEP_Tplus(%d)\n\n", instance,
                 instance);
    else if (type == 3)
        f2printf(stderr, log_stream, " ****  Just after the call of function DRIM_STEP_Tplus(%d)\n\n", instance);
    // Type 0 matches none of the branches above and arrives here without a marker.
    for (std::int32_t i = 0; i < s->parameter_count; ++i) drim_debug_parameter(i, instance);
}

// The blank column of the input and output lines is twelve characters wide.
void drim_debug_input(std::int32_t i, std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    // A single unbound source is skipped as well, so that a loop over the inputs still prints the
    // others.
    if (i < 0 || i >= s->input_count || s->input_sources == nullptr || s->input_sources[i] == nullptr) return;
    name_field(s);
    f2printf(stderr, log_stream, "     input      #%-2d  %12s  ", i + 1, " ");
    f2printf(stderr, log_stream, "  %s  ->   %-12s", eng(*s->input_sources[i], 6), s->input_names[i]);
    f2printf(stderr, log_stream, "\n");
}

void drim_debug_output(std::int32_t i, std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    // The table is tested but not its entries: every target below output_count must be bound.
    if (i < 0 || i >= s->output_count || s->output_targets == nullptr) return;
    name_field(s);
    f2printf(stderr, log_stream, "     output     #%-2d  %12s  ", i + 1, " ");
    // Reads the published value through the target, not output_values; the arrow points the other
    // way than for an input, since the model is the source here.
    f2printf(stderr, log_stream, "  %s  <-   %-12s", eng(*s->output_targets[i], 6), s->output_names[i]);
    f2printf(stderr, log_stream, "\n");
}

// The look-up is needed for the count; drim_debug_input repeats it for each line. The blank line
// is printed even for a model without inputs.
void drim_debug_inputs(std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    f2printf(stderr, log_stream, "\n");
    for (std::int32_t i = 0; i < s->input_count; ++i) drim_debug_input(i, instance);
}

// Shows what was last stored in the targets. While a fused loop (DrimFused) holds the instance,
// they are stale until its leave(), so a listing made before that gives older values.
void drim_debug_outputs(std::int32_t instance) {
    const DrimInstance* s = drim_registered_instance(instance);
    f2printf(stderr, log_stream, "\n");
    for (std::int32_t i = 0; i < s->output_count; ++i) drim_debug_output(i, instance);
}
