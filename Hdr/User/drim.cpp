// The user function duser_drim: binding of model instances to the netlist, output slots and the checks of a call.
#include "drim.h"

#include <cstdio>
#include <cstring>

#include "drim_debug.h"
#include "drim_step.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fprintf.h"
#include "Resource/fsl.h"
#include "Resource/keyword.h"
#include "Resource/simulator.h"

// Binds each drim model instance to its inputs, parameters, step and outputs, and later serves
// output values to the netlist's slots. Registration fills the tables, indexed by instance number,
// and must come before any output is resolved. The first resolve of a slot finds the output by the
// option given in the netlist and caches a pointer to its value; later calls only read through
// that pointer until the slot is reset. Errors in a call print a message and end the run through
// run_exit, and the code after such a check relies on it not returning.
DrimInstance* drim_instances[DRIM_MAX_INSTANCES];
double drim_outputs[DRIM_MAX_INSTANCES][DRIM_MAX_OUTPUTS];
DrimBinding drim_bindings[DRIM_MAX_INSTANCES];
// Number of entries in use at the front of drim_tags; it grows up to DRIM_TAG_CAPACITY and is not
// lowered here.
std::int32_t drim_tag_count = 0;
std::int32_t drim_tags[DRIM_TAG_CAPACITY];
std::int32_t drim_extracted[DRIM_MAX_INSTANCES];
// Nonzero when drim_slot_value holds a usable pointer for the slot; the pointer must not be read
// while this is 0.
std::int32_t drim_slot_resolved[DRIM_SLOT_COUNT];
double* drim_slot_value[DRIM_SLOT_COUNT];
// Step used by all instances registered while it is nonzero; 0 means the step is taken from FSL of
// the current segment.
double drim_fixed_step = 0.0;
int drim_model_report = 1;

namespace {

const char* const TITLE = "\nTAVO Run Time Error:        (%15s[%d])\n";
const char* const TITLE_FUNCTION = "\nTAVO Run Time Error:        (%15s[%d]),   function '%s'\n";

bool slot_in_table(std::int32_t slot) { return slot >= 0 && slot < DRIM_SLOT_COUNT; }

bool tag_recorded(std::int32_t value) {
    for (std::int32_t i = 0; i < drim_tag_count; ++i)
        if (drim_tags[i] == value) return true;
    return false;
}

// Appends to drim_tags. The list is only ever asked whether it holds an
// instance number, so a full list drops a -99 and makes room for a new
// instance number in place of a -99 or of a repeated instance number.
void append_tag(std::int32_t value) {
    if (drim_tag_count < DRIM_TAG_CAPACITY) {
        drim_tags[drim_tag_count++] = value;
        return;
    }
    // Neither a -99 nor a number already listed would change the answer of tag_recorded, so a full
    // list can ignore both.
    if (value == -99 || tag_recorded(value)) return;
    for (std::int32_t i = 0; i < drim_tag_count; ++i) {
        bool spare = drim_tags[i] == -99;
        // An entry is also spare when an earlier one holds the same number. In a full list 0, 1, 0
        // the third entry is replaced, and 0 is still found at the front. As registration admits
        // only the numbers 0 to 3, a full list of five or more entries has a spare one.
        for (std::int32_t j = 0; j < i && !spare; ++j) spare = drim_tags[j] == drim_tags[i];
        if (spare) {
            drim_tags[i] = value;
            return;
        }
    }
}

// "(" becomes "@" and ")" is dropped, over the first 255 characters.
void rewrite_output_name(char* name) {
    // Works in place: the write position never passes the read position, so no character is
    // overwritten before it is read. "v(out)" becomes "v@out".
    if (name == nullptr) return;
    std::size_t read = 0, write = 0;
    for (; read < 255 && name[read] != '\0'; ++read) {
        const char ch = name[read];
        if (ch == ')') continue;
        name[write++] = ch == '(' ? '@' : ch;
    }
    // Equal positions mean that no ")" was dropped, so the rest of the name and its terminator are
    // already in place.
    if (write == read) return;
    // Moves the remaining characters down unchanged, terminator included. For "v(out)" read is 6
    // and write is 5, so only the terminator moves.
    while ((name[write++] = name[read++]) != '\0') {
    }
}

// The index counts from 0 and the text from 1: 0 gives " 1st" and 3 gives " 4th".
void ordinal(std::int32_t i) {
    static const char* const first[] = {" 1st", " 2nd", " 3rd"};
    if (i < 3)
        std::fputs(first[i], stderr);
    else
        tavo_fprintf(stderr, "%2dth", i + 1);
    std::fputs(" parameter: ", stderr);
}

// Gives "?" when there is no name, so the error messages can print the result without a test of
// their own.
const char* instantiation_name(const PointerArray* array, std::int32_t i) {
    if (array == nullptr || array->names == nullptr || array->names[i] == nullptr) return "?";
    return array->names[i];
}

}  // namespace

void drim_check_options(std::int32_t call) {
    if (instance_keyword_query("duser_drim", call, "delayed_node") == 1) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (drim[%d])\n", call);
        std::fputs(" A call of this main function is not compatible with short form '&delayed'\n\n", stderr);
        run_exit(1);
    }
    if (instance_keyword_query("duser_drim", call, "_another_") == 1 &&
        instance_keyword_query("duser_drim", call, "delayed_node") == 0) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (drim[%d])\n", call);
        std::fputs(" No option is accepted in a call of this main function\n\n", stderr);
        run_exit(1);
    }
    // Written as a negated comparison so that a NaN is refused along with zero and negative rates.
    // Registration divides by this rate, but only when no fixed step is set, hence the first
    // condition.
    if (drim_fixed_step == 0.0 && !(static_cast<double>(FSL[current_segment]) > 0)) fsl_unknown_error("drim");
}

// Builds the instance, fills its binding and then checks inputs, outputs and parameters against
// the model. The instance keeps pointers into the binding and into the caller's pointer array, so
// that array must outlive the registration.
void drim_register_instance(std::int32_t input_count, const char* name, DrimModelFactory factory,
                            PointerArray* pointer_array, double* input1, double* input2, double* input3,
                            double* input4, double* input5, double* input6, double* input7, double* input8,
                            double* input9, double* input10, double* input11, double* input12,
                            std::int32_t instance) {
    if (name == nullptr) name = "";
    // Must come first, as the instance number indexes the tables from the next line on.
    drim_check_tag(static_cast<std::uint32_t>(instance), instance);
    drim_extracted[instance] = 0;
    append_tag(instance);

    DrimInstance* s = drim_new_instance(factory ? factory() : nullptr, name);
    drim_instances[instance] = s;
    // Has to run before drim_check_parameters, which pairs the array's entries with the model's
    // parameters by position.
    if (pointer_array != nullptr && pointer_array->ganging != 0)
        rearrange_ganging_parameters("drim", name, s->parameter_count, const_cast<const char**>(s->parameter_names),
                                     pointer_array, instance);

    DrimBinding& binding = drim_bindings[instance];
    double* const inputs[DRIM_MAX_INPUTS] = {input1, input2, input3, input4,  input5,  input6,
                                             input7, input8, input9, input10, input11, input12};
    // Clearing all entries leaves no source of an earlier registration behind. A count out of
    // range binds nothing here and is refused by the checks further down.
    for (int i = 0; i < DRIM_MAX_INPUTS; ++i) binding.inputs[i] = nullptr;
    if (input_count >= 1 && input_count <= DRIM_MAX_INPUTS)
        for (int i = 0; i < input_count; ++i) binding.inputs[i] = inputs[i];
    tavo_snprintf(binding.function_name, 127, "%s()", name);
    binding.pointer_array = pointer_array;
    // Kept so that drim_find_output can refuse a slot that is used in another segment.
    binding.segment = current_segment;
    // With FSL at 48000 the step is 1/48000 s, about 20.8 microseconds.
    binding.h = drim_fixed_step != 0.0 ? drim_fixed_step : 1.0 / static_cast<double>(FSL[current_segment]);
    // Done before any lookup, because drim_find_output passes these names to the keyword query in
    // their rewritten form.
    for (std::int32_t i = 0; i < s->output_count; ++i) rewrite_output_name(s->output_names[i]);
    // The instance holds the address, not the value, so a later change of binding.h reaches it.
    s->h_source = &binding.h;

    if (input_count != s->input_count) {
        tavo_fprintf(stderr, TITLE_FUNCTION, "drim", instance, binding.function_name);
        tavo_fprintf(stderr, " <%d>, the number of input sources of this instantiation,\n", input_count);
        tavo_fprintf(stderr, " should match <%d>, the number of input sources of the header definition\n",
                     s->input_count);
        run_exit(1);
    }
    // Only twelve sources can be bound; a model of more inputs would read past them.
    if (input_count > DRIM_MAX_INPUTS) drim_input_count_error(instance, input_count);
    s->input_sources = binding.inputs;

    if (s->output_count > DRIM_MAX_OUTPUTS - 1) {
        tavo_fprintf(stderr, TITLE_FUNCTION, "drim", instance, binding.function_name);
        tavo_fprintf(stderr, " <%d>, the number of outputs declared in function,\n", s->output_count);
        tavo_fprintf(stderr, " exceeds <%d>, the maximum number of outputs currently allowed\n", DRIM_MAX_OUTPUTS);
        run_exit(1);
    }
    // The model's targets lie in the binding and are separate from drim_outputs, which is what the
    // slots read. Zeroing the latter makes a slot read 0 until a value is put there.
    for (std::int32_t i = 0; i < s->output_count; ++i) {
        binding.targets[i] = &binding.target_values[i];
        drim_outputs[instance][i] = 0;
    }
    s->output_targets = binding.targets;

    // Reads the instance and the function name back from the tables, so both must have been stored
    // by now. Past this check, a model with parameters has one analog pointer for each of them.
    drim_check_parameters(pointer_array, instance);
    s->parameter_sources = pointer_array ? pointer_array->analog : nullptr;

    if (drim_model_report) {
        drim_debug_model(instance);
        for (std::int32_t i = 0; i < s->parameter_count; ++i) drim_debug_parameter(i, instance);
    }
    f2printf(stderr, log_stream, "\n");
}

void drim_check_parameters(PointerArray* array, std::int32_t instance) {
    const DrimInstance* s = drim_instances[instance];
    const char* function = drim_bindings[instance].function_name;
    const std::int32_t P = s->parameter_count;
    // A missing array counts as zero parameters, which is a mismatch for a model that declares
    // some.
    const std::int32_t N = array ? static_cast<std::int32_t>(array->count) : 0;
    // An empty array is accepted only for a model without parameters: the
    // step reads one pointer per parameter.
    if (N == 0 && P == 0) return;
    if (N == P) {
        bool reported = false;
        // All entries are gone through before the run ends, so that one run reports every
        // parameter that is not analog.
        for (std::int32_t i = 0; i < N; ++i) {
            if (array->analog != nullptr && array->analog[i] != nullptr) continue;
            reported = true;
            tavo_fprintf(stderr, TITLE_FUNCTION, "drim", instance, function);
            if (N != 1) ordinal(i);
            // An entry found neither here nor among the strings gets only the closing sentence of
            // the message.
            if (array->digital != nullptr && array->digital[i] != nullptr)
                tavo_fprintf(stderr, " The type of user's parameter <%s> is digital,", instantiation_name(array, i));
            if (array->strings != nullptr && array->strings[i] != nullptr)
                tavo_fprintf(stderr, " The type of user's parameter <%s> is a string,", instantiation_name(array, i));
            std::fputs(" but a drim function expects only analog parameters!\n\n", stderr);
        }
        if (reported) run_exit(1);
        return;
    }
    tavo_fprintf(stderr, TITLE_FUNCTION, "drim", instance, function);
    if (N < 2)
        std::fputs("\n The parameter of this instantiation", stderr);
    else
        tavo_fprintf(stderr, "\n The %d parameters of this instantiation", N);
    if (P < 2)
        std::fputs(" should match the parameter of the function definition\n\n", stderr);
    else
        tavo_fprintf(stderr, " should match the %d parameters of the function definition\n\n", P);
    // One row per parameter of the longer side. With 2 given and 3 declared, rows 1 and 2 show
    // pairs and row 3 shows "?" against the declared name.
    const std::int32_t lines = N > P ? N : P;
    for (std::int32_t i = 0; i < lines; ++i) {
        if (i < N && i < P)
            tavo_fprintf(stderr, "    parameter #%-2d  %12s  <->  %-12s\n", i + 1, instantiation_name(array, i),
                         s->parameter_names[i]);
        else if (i < P)
            tavo_fprintf(stderr, "    parameter #%-2d  %12s  <->  %1s\n", i + 1, "?", s->parameter_names[i]);
        else
            tavo_fprintf(stderr, "    parameter #%-2d  %12s  <->  %1s\n", i + 1, instantiation_name(array, i), "?");
    }
    run_exit(1);
}

// Returns a non-null instance or ends the run, so callers need no null test.
DrimInstance* drim_registered_instance(std::int32_t instance) {
    drim_check_tag(static_cast<std::uint32_t>(instance), instance);
    DrimInstance* s = drim_instances[instance];
    if (s == nullptr) drim_unregistered_error(instance);
    return s;
}

void drim_unregistered_error(std::int32_t instance) {
    // A number out of range is reported as such first; only one in range gets the message below.
    drim_check_tag(static_cast<std::uint32_t>(instance), instance);
    tavo_fprintf(stderr, TITLE, "drim", instance);
    tavo_fprintf(stderr, " Value <%d> of tag does not match an appropriate drim instance!\n\n", instance);
    run_exit(1);
}

double drim_output_resolve(std::int32_t handle, std::int32_t slot) {
    const bool cached = slot_in_table(slot);
    // The value is read through the pointer at each call, so a cached slot follows the output as
    // it changes. The handle is not looked at on this path.
    if (cached && drim_slot_resolved[slot]) return *drim_slot_value[slot];
    // Nothing is cached for a handle below 1, so the slot can still be resolved once a valid
    // handle arrives.
    if (handle < 1) return 0.0;
    // A handle is the instance number plus 1: handle 2 means instance 1, which leaves 0 free to
    // mean none.
    const std::int32_t instance =
        static_cast<std::int32_t>(drim_check_tag(static_cast<std::uint32_t>(handle - 1), slot));
    // Clears the way for drim_check_extracted, which warns about an instance whose outputs were
    // never asked for.
    drim_extracted[instance] = 1;
    const std::int32_t j = drim_find_output(instance, slot);
    // A slot beyond the cache tables is served without caching.
    if (cached) {
        drim_slot_resolved[slot] = 1;
        drim_bindings[instance].slot_output[slot] = j;
        drim_slot_value[slot] = &drim_outputs[instance][j];
    }
    return drim_outputs[instance][j];
}

std::int32_t drim_find_output(std::int32_t instance, std::int32_t slot) {
    // The range test stands first because the next condition indexes the table. The instance must
    // both exist and be in the tag list.
    if (instance < 0 || instance >= DRIM_MAX_INSTANCES || drim_instances[instance] == nullptr ||
        !tag_recorded(instance)) {
        tavo_fprintf(stderr, TITLE, "drim", slot);
        tavo_fprintf(stderr, " Value <%d> of tag does not match an appropriate drim instance!\n\n", instance);
        run_exit(1);
    }
    const DrimInstance* s = drim_instances[instance];
    const DrimBinding& binding = drim_bindings[instance];
    std::int32_t i = 0;
    while (i < s->output_count && instance_keyword_query("duser_drim", slot, s->output_names[i]) != 1) ++i;
    // The search stops at the first declared output the query confirms; reaching the count means
    // that none matched.
    if (i == s->output_count) {
        tavo_fprintf(stderr, TITLE, "drim", slot);
        tavo_fprintf(stderr, " Output of function '%s' does not match", binding.function_name);
        if (s->output_count < 2) {
            tavo_fprintf(stderr, " the declared output '%s':\n", s->output_count > 0 ? s->output_names[0] : "");
        } else {
            tavo_fprintf(stderr, "\n one of the %d declared outputs:", s->output_count);
            for (std::int32_t j = 0; j < s->output_count; ++j)
                tavo_fprintf(stderr, " '%s'%s", s->output_names[j], j + 1 < s->output_count ? "," : "\n");
        }
        std::fputs("\n", stderr);
        run_exit(1);
    }
    // The step was fixed from the segment current at registration, so an output may be taken only
    // in that same segment.
    if (binding.segment != current_segment) {
        tavo_fprintf(stderr, TITLE_FUNCTION, "drim", slot, binding.function_name);
        tavo_fprintf(stderr, " This instance must belong to the same simulation segment as instance drim[%2d]\n",
                     instance);
        run_exit(1);
    }
    if (instance_keyword_query("duser_drim", slot, "_another_") == 0) return i;
    // Besides the output name, delayed_node is the one further option let through; anything else
    // is taken as a second output and ends the run.
    if (instance_keyword_query("duser_drim", slot, "delayed_node") == 1) return i;
    tavo_fprintf(stderr, TITLE_FUNCTION, "drim", slot, binding.function_name);
    std::fputs(" Only one output may be selected per drim user function node\n", stderr);
    run_exit(1);
}

// One unsigned comparison covers both ends of the range 0 to 3, since a negative number cast by
// the caller becomes very large: -1 arrives as 4294967295. The tables indexed by the result must
// hold at least four instances.
std::uint32_t drim_check_tag(std::uint32_t instance, std::int32_t slot) {
    if (instance <= 3) return instance;
    drim_tag_error(instance, slot);
}

void drim_tag_error(std::uint32_t instance, std::int32_t slot) {
    tavo_fprintf(stderr, TITLE, "drim", slot);
    // Printed plus 1 because the user counts tags from 1: instance 4 shows as 5, and -1 wraps
    // round to 0.
    tavo_fprintf(stderr, " <%d>, the value of tag, is not in interval [1..%d] !\n\n", static_cast<int>(instance + 1),
                 DRIM_MAX_INSTANCES);
    run_exit(1);
}

void drim_input_count_error(std::int32_t instance, std::int32_t count) {
    tavo_fprintf(stderr, TITLE, "drim", instance);
    if (count != 0)
        tavo_fprintf(stderr, " Invalid number of inputs (%d) for this duser function drim!\n", count);
    else
        std::fputs(" No input for duser function drim?\n", stderr);
    tavo_fprintf(stderr, " Consult header file <%s> for documentation\n\n", "/Simulate/TavoDos/Hdr/User/drim");
    run_exit(1);
}

// Only warns and lets the run go on. It is meaningful once the slots have been resolved, as the
// flag is set by the first resolve.
void drim_check_extracted(std::int32_t instance) {
    drim_check_tag(static_cast<std::uint32_t>(instance), instance);
    if (drim_extracted[instance] != 0) return;
    tavo_fprintf(stderr, "\nTAVO Run Time Warning:      (%15s[%d]),   function '%s'\n", "drim", instance,
                 drim_bindings[instance].function_name);
    std::fputs(" no output has been extracted from this function? Verify your netlist!\n", stderr);
}

void drim_reset_slot(std::int32_t slot) {
    // The -99 entry matches no instance number, and append_tag drops it when the list is full.
    append_tag(-99);
    // The next resolve of this slot looks its output up again and overwrites the old pointer.
    // Slots outside the tables have no cache to clear.
    if (slot_in_table(slot)) drim_slot_resolved[slot] = 0;
}
