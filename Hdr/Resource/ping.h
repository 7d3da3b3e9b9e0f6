// Ping lines: the list of library names a program uses, and one stub per public name of the library.
#ifndef TAVO_RESOURCE_PING_H
#define TAVO_RESOURCE_PING_H

// One name of a ping list and the header path printed for it.
struct PingEntry {
    // Must be a zero-terminated string and not null, because ping_line takes its length. That
    // length and the three characters of "()'" are subtracted from ping_width to get the padding:
    // "eng" uses 6 columns, and a name that leaves no room gets no padding.
    const char* name;
    // Printed between double quotes exactly as stored. The entry holds a pointer and no copy, so
    // the text has to outlive the entry; the string literals used for ping_stub_table last for the
    // whole run.
    const char* header;
};

// The header paths as the ping lines print them (the paths under which the
// library was included when the programs were generated).
#define PING_HDR_HELP "/Simulate/TavoDos/Hdr/./Resource/help"
// The "/./" in the middle is printed too: ping_line hands the path to a %s and does not pass it
// through simplify_pathname.
#define PING_HDR_ENG "/Simulate/TavoDos/Hdr/./Resource/eng"
// Plain text that opens no file, and it need not agree with the includes in these sources:
// number3.cpp itself includes "number3.h".
#define PING_HDR_NUMBER3 "/Simulate/TavoDos/Hdr/./Resource/number3"
// Belongs to time2ASCII. A path cannot be worked out from a name, so each X row has to give both.
#define PING_HDR_TIME "/Simulate/TavoDos/Hdr/./Resource/time"
// Shared by four rows, from f1printf to f2flush; one edit here changes the output of all four
// stubs.
#define PING_HDR_FPRINTF "/Simulate/TavoDos/Hdr/./Resource/fprintf"
// Shared by eleven rows, STRINGIFY to replace_string. The upper-case names get stubs like the
// others, for instance ping_ISEMPTY().
#define PING_HDR_STRING "/Simulate/TavoDos/Hdr/./Resource/string"
// Used for simplify_pathname and shorten_pathname, in the order in which pathname.h declares them.
#define PING_HDR_PATHNAME "/Simulate/TavoDos/Hdr/./Resource/pathname"
// Lies directly under Hdr, with no subdirectory, and serves the three tavo_ rows.
#define PING_HDR_TAVO "/Simulate/TavoDos/Hdr/tavo"
// Some paths carry a drive and some do not, so code that compares or sorts them as text sees two
// families. The forward slashes need no escaping in the literal; backslashes would have to be
// doubled.
#define PING_HDR_COHERENT_FREQ "C:/Simulate/TavoDos/Hdr/Resource/coherent_freq"
// A separate macro from PING_HDR_COHERENT_FREQ despite the common beginning: the preprocessor
// replaces whole identifiers, so neither disturbs the other. Five rows use it, coherent to
// coherent_logdomain.
#define PING_HDR_COHERENT "/Simulate/TavoDos/Hdr/Function/coherent"
// The most used path, with 51 rows: 36 names beginning with rand_ and 15 with RAND_. Pairs such as
// rand_normal and RAND_NORMAL need a row each, as C++ tells ping_rand_normal from ping_RAND_NORMAL
// by case.
#define PING_HDR_RANDOM "/Simulate/TavoDos/Hdr/Function/random"
// Serves itool_fft and itool_ps. Keep it apart from PING_HDR_FFT and PING_HDR_FFT2, which print
// other directories or file names.
#define PING_HDR_FFT1 "/Simulate/TavoDos/Hdr/Tool/fft1"
// Serves is_a_number and is_an_integer_number, the two functions of isnumber.h.
#define PING_HDR_ISNUMBER "C:/Simulate/TavoDos/Hdr/Resource/isnumber"
// Its row is named check_periodic_sampling, so the stub is ping_check_periodic_sampling() and not
// one named after the header.
#define PING_HDR_CHECK_PERIOD "C:/Simulate/TavoDos/Hdr/Resource/check_period"
// Serves remove_prefix, get_prefix and split_name. The word "format" is only part of the path
// here; the string is never used as a printf format.
#define PING_HDR_FORMAT "C:/Simulate/TavoDos/Hdr/Resource/format"
// Serves the single row tool_debug_information, whose stub and table entry both take their path
// from here.
#define PING_HDR_DEBUG "C:/Simulate/TavoDos/Hdr/Resource/debug"
// Serves CAST. Its row is safe to keep even where CAST is a macro, because operands of # and ##
// are not expanded and the name stays as spelled.
#define PING_HDR_CAST "C:/Simulate/TavoDos/Hdr/Resource/cast"
// Serves nine rows, CA_MANAGER to GA_MANAGER, which follow the header's order and not the
// alphabet: PA_MANAGER comes after SA_MANAGER and GA_MANAGER is last.
#define PING_HDR_DM "C:/Simulate/TavoDos/Hdr/Resource/dm"
// Upper case in the path matters to the output, since nothing folds case before printing. Serves
// FFT, FFT_packdata and FFT_unpackdata.
#define PING_HDR_FFT "C:/Simulate/TavoDos/Hdr/Resource/FFT"
// Serves eleven rows: six lower-case names, powerof to ispowerof10, then five upper-case ones,
// POWEROF to ISPOWEROF10.
#define PING_HDR_POWEROF "C:/Simulate/TavoDos/Hdr/Function/powerof"
// Serves logn and LOGN, whose ping lines differ in nothing but the case of the name.
#define PING_HDR_LOGN "C:/Simulate/TavoDos/Hdr/Function/logn"
// Its row is psopho_estimate. Renaming this macro means changing that row as well, or the
// expansion leaves an undeclared identifier in ping.cpp.
#define PING_HDR_PSOPHOMETRIC "C:/Simulate/TavoDos/Hdr/Resource/psophometric"
// Serves SC_MANAGER, which has a header of its own and is not among the nine manager rows of
// PING_HDR_DM.
#define PING_HDR_SC "C:/Simulate/TavoDos/Hdr/Resource/sc"
// Serves windowing and windowing_check. The longer name simply gets six blanks fewer after it
// while both fit in ping_width, so the paths line up.
#define PING_HDR_WINDOW "C:/Simulate/TavoDos/Hdr/Resource/window"
// Serves metaphone_strcmp before metaphone. This is the order of the rows, and so of the table,
// though metaphone.h declares them the other way round.
#define PING_HDR_METAPHONE "C:/Simulate/TavoDos/Hdr/Resource/metaphone"
#define PING_HDR_ISIGN "/Simulate/Tavodos/Hdr/Function/isign"
// Serves rearrange_ganging_parameters. With 28 characters it needs 31 columns including "()'"; in
// a narrower ping_width it is printed whole and pushes the path to the right.
#define PING_HDR_GANGING "C:/Simulate/TavoDos/Hdr/Resource/ganging"
// Serves sort_strings, one of the rows whose name equals the last part of its path.
#define PING_HDR_SORT_STRINGS "C:/Simulate/TavoDos/Hdr/Resource/sort_strings"
// The row is duser_drim: the prefix belongs to the name, not to the path, and is printed as part
// of the name.
#define PING_HDR_DRIM "/Simulate/TavoDos/Hdr/User/drim"
// Has no directory at all. That is harmless to the output, since ping_line quotes the text without
// parsing it as a path.
#define PING_HDR_INTEGRATOR2_NI "MIMO_Integrator2_NI"
// Serves switch_i and switch_d. The header's own name could not stand alone as a C++ identifier,
// but inside a string it is ordinary text.
#define PING_HDR_SWITCH "/Simulate/TavoDos/Hdr/Function/switch"
// Serves eleven rows, print_var to print_line_of_stars, although the path names just one of them,
// print_var_and_string.
#define PING_HDR_PRINT_VAR "/Simulate/TavoDos/Hdr/Function/print_var_and_string"
// Serves duser_pwl and iuser_pwl, two names for one path; the table therefore maps names to
// headers many to one.
#define PING_HDR_PWL "/Simulate/TavoDos/Hdr/User/pwl"
// Serves read_eof_msg alone; a further name from this header would take a new row beside it, to
// keep the rows grouped by header.
#define PING_HDR_READ "C:/Simulate/TavoDos/Hdr/Resource/read"
// Serves clean_eol, strip_nonalumn and strip_separator, in the order of their declarations in
// line.h.
#define PING_HDR_LINE "C:/Simulate/TavoDos/Hdr/Resource/line"
// Serves seven rows, get_token to token_count.
#define PING_HDR_TOKEN "C:/Simulate/TavoDos/Hdr/Resource/token"
// The longest path here. Its length cannot disturb the columns, because the padding is written
// before the path and the path ends the line.
#define PING_HDR_QUENBY_INTEGRATOR1_NI "/Simulate/TavoDos/Hdr/Models/SWC_Integrator/MIMO_Quenby_Integrator1_NI"
// Serves itool_histoval and itool_histoslp; the digit is part of the path, not of the names.
#define PING_HDR_HISTO1 "/Simulate/TavoDos/Hdr/Tool/histo1"
// Its row is post_join, so a search for "join" in the rows also meets join_2_strings and
// join_3_strings, which belong to PING_HDR_STRING.
#define PING_HDR_JOIN "/Simulate/TavoDos/Hdr/Post/join"
// Serves itool_lodric and itool_icn, which sit far from the PING_HDR_FFT1 rows because the list
// follows the headers' order.
#define PING_HDR_FFT2 "/Simulate/TavoDos/Hdr/Tool/fft2"
// Distinct from PING_HDR_LINE, whose path ends in "/line"; this one serves clipping_line.
#define PING_HDR_CLIPPING_LINE "C:/Simulate/TavoDos/Hdr/Resource/clipping_line"
// Used by the last row of TAVO_PING_NAMES, the one without a continuation backslash. A row added
// after it needs that backslash placed on the present last line.
#define PING_HDR_NICETICS "C:/Simulate/TavoDos/Hdr/Resource/nicetics"

// Every public name of the library's headers with its header, header by
// header and in header order: X(name, header) once per name.
#define TAVO_PING_NAMES(X)                                                                        \
    X(HELP, PING_HDR_HELP)                                                                        \
    X(eng, PING_HDR_ENG)                                                                          \
    X(number3, PING_HDR_NUMBER3)                                                                  \
    X(time2ASCII, PING_HDR_TIME)                                                                  \
    X(f1printf, PING_HDR_FPRINTF)                                                                 \
    X(f1flush, PING_HDR_FPRINTF)                                                                  \
    X(f2printf, PING_HDR_FPRINTF)                                                                 \
    X(f2flush, PING_HDR_FPRINTF)                                                                  \
    X(STRINGIFY, PING_HDR_STRING)                                                                 \
    X(BEGINOFSTRING, PING_HDR_STRING)                                                             \
    X(ENDOFSTRING, PING_HDR_STRING)                                                               \
    X(ISEMPTY, PING_HDR_STRING)                                                                   \
    X(ISNOTEMPTY, PING_HDR_STRING)                                                                \
    X(join_2_strings, PING_HDR_STRING)                                                            \
    X(join_3_strings, PING_HDR_STRING)                                                            \
    X(extract_line, PING_HDR_STRING)                                                              \
    X(ltrim, PING_HDR_STRING)                                                                     \
    X(rtrim, PING_HDR_STRING)                                                                     \
    X(replace_string, PING_HDR_STRING)                                                            \
    X(simplify_pathname, PING_HDR_PATHNAME)                                                       \
    X(shorten_pathname, PING_HDR_PATHNAME)                                                        \
    X(tavo_stopwatch, PING_HDR_TAVO)                                                              \
    X(tavo_wrap_up, PING_HDR_TAVO)                                                                \
    X(tavo_logfile_banner, PING_HDR_TAVO)                                                         \
    X(coherent_freq, PING_HDR_COHERENT_FREQ)                                                      \
    X(check_coherent_sampling, PING_HDR_COHERENT_FREQ)                                            \
    X(coherent, PING_HDR_COHERENT)                                                                \
    X(coherent_linsweep, PING_HDR_COHERENT)                                                       \
    X(coherent_logsweep, PING_HDR_COHERENT)                                                       \
    X(coherent_lindomain, PING_HDR_COHERENT)                                                      \
    X(coherent_logdomain, PING_HDR_COHERENT)                                                      \
    X(rand_01, PING_HDR_RANDOM)                                                                   \
    X(rand_01_x, PING_HDR_RANDOM)                                                                 \
    X(rand_bernoulli, PING_HDR_RANDOM)                                                            \
    X(rand_binomial, PING_HDR_RANDOM)                                                             \
    X(rand_equilikely, PING_HDR_RANDOM)                                                           \
    X(rand_geometric, PING_HDR_RANDOM)                                                            \
    X(rand_hypergeometric, PING_HDR_RANDOM)                                                       \
    X(rand_negative_binomial, PING_HDR_RANDOM)                                                    \
    X(rand_pascal, PING_HDR_RANDOM)                                                               \
    X(rand_poisson, PING_HDR_RANDOM)                                                              \
    X(rand_skellam, PING_HDR_RANDOM)                                                              \
    X(rand_beta, PING_HDR_RANDOM)                                                                 \
    X(rand_cauchy, PING_HDR_RANDOM)                                                               \
    X(rand_chisquare, PING_HDR_RANDOM)                                                            \
    X(rand_exponential, PING_HDR_RANDOM)                                                          \
    X(rand_exppow, PING_HDR_RANDOM)                                                               \
    X(rand_erlang, PING_HDR_RANDOM)                                                               \
    X(rand_fdist, PING_HDR_RANDOM)                                                                \
    X(rand_gamma, PING_HDR_RANDOM)                                                                \
    X(rand_gaussian, PING_HDR_RANDOM)                                                             \
    X(rand_gumbel1, PING_HDR_RANDOM)                                                              \
    X(rand_gumbel2, PING_HDR_RANDOM)                                                              \
    X(rand_halfnormal, PING_HDR_RANDOM)                                                           \
    X(rand_laplace, PING_HDR_RANDOM)                                                              \
    X(rand_levy, PING_HDR_RANDOM)                                                                 \
    X(rand_logistic, PING_HDR_RANDOM)                                                             \
    X(rand_lorentzian, PING_HDR_RANDOM)                                                           \
    X(rand_normal, PING_HDR_RANDOM)                                                               \
    X(rand_lognormal, PING_HDR_RANDOM)                                                            \
    X(rand_pareto, PING_HDR_RANDOM)                                                               \
    X(rand_rayleigh, PING_HDR_RANDOM)                                                             \
    X(rand_student, PING_HDR_RANDOM)                                                              \
    X(rand_tdist, PING_HDR_RANDOM)                                                                \
    X(rand_uniform, PING_HDR_RANDOM)                                                              \
    X(rand_uniform_x, PING_HDR_RANDOM)                                                            \
    X(rand_weibull, PING_HDR_RANDOM)                                                              \
    X(RAND_BERNOULLI, PING_HDR_RANDOM)                                                            \
    X(RAND_EQUILIKELY, PING_HDR_RANDOM)                                                           \
    X(RAND_EXPONENTIAL, PING_HDR_RANDOM)                                                          \
    X(RAND_HALFNORMAL, PING_HDR_RANDOM)                                                           \
    X(RAND_GEOMETRIC, PING_HDR_RANDOM)                                                            \
    X(RAND_GUMBEL1, PING_HDR_RANDOM)                                                              \
    X(RAND_GUMBEL2, PING_HDR_RANDOM)                                                              \
    X(RAND_NORMAL, PING_HDR_RANDOM)                                                               \
    X(RAND_LOGNORMAL, PING_HDR_RANDOM)                                                            \
    X(RAND_PARETO, PING_HDR_RANDOM)                                                               \
    X(RAND_RAYLEIGH, PING_HDR_RANDOM)                                                             \
    X(RAND_STUDENT, PING_HDR_RANDOM)                                                              \
    X(RAND_UNIFORM, PING_HDR_RANDOM)                                                              \
    X(RAND_UNIFORM_X, PING_HDR_RANDOM)                                                            \
    X(RAND_WEIBULL, PING_HDR_RANDOM)                                                              \
    X(itool_fft, PING_HDR_FFT1)                                                                   \
    X(itool_ps, PING_HDR_FFT1)                                                                    \
    X(is_a_number, PING_HDR_ISNUMBER)                                                             \
    X(is_an_integer_number, PING_HDR_ISNUMBER)                                                    \
    X(check_periodic_sampling, PING_HDR_CHECK_PERIOD)                                             \
    X(remove_prefix, PING_HDR_FORMAT)                                                             \
    X(get_prefix, PING_HDR_FORMAT)                                                                \
    X(split_name, PING_HDR_FORMAT)                                                                \
    X(tool_debug_information, PING_HDR_DEBUG)                                                     \
    X(CAST, PING_HDR_CAST)                                                                        \
    X(CA_MANAGER, PING_HDR_DM)                                                                    \
    X(DA_MANAGER, PING_HDR_DM)                                                                    \
    X(FA_MANAGER, PING_HDR_DM)                                                                    \
    X(HA_MANAGER, PING_HDR_DM)                                                                    \
    X(IA_MANAGER, PING_HDR_DM)                                                                    \
    X(LA_MANAGER, PING_HDR_DM)                                                                    \
    X(SA_MANAGER, PING_HDR_DM)                                                                    \
    X(PA_MANAGER, PING_HDR_DM)                                                                    \
    X(GA_MANAGER, PING_HDR_DM)                                                                    \
    X(FFT, PING_HDR_FFT)                                                                          \
    X(FFT_packdata, PING_HDR_FFT)                                                                 \
    X(FFT_unpackdata, PING_HDR_FFT)                                                               \
    X(powerof, PING_HDR_POWEROF)                                                                  \
    X(powerof2, PING_HDR_POWEROF)                                                                 \
    X(powerof10, PING_HDR_POWEROF)                                                                \
    X(ispowerof, PING_HDR_POWEROF)                                                                \
    X(ispowerof2, PING_HDR_POWEROF)                                                               \
    X(ispowerof10, PING_HDR_POWEROF)                                                              \
    X(POWEROF, PING_HDR_POWEROF)                                                                  \
    X(POWEROF10, PING_HDR_POWEROF)                                                                \
    X(ISPOWEROF, PING_HDR_POWEROF)                                                                \
    X(ISPOWEROF2, PING_HDR_POWEROF)                                                               \
    X(ISPOWEROF10, PING_HDR_POWEROF)                                                              \
    X(logn, PING_HDR_LOGN)                                                                        \
    X(LOGN, PING_HDR_LOGN)                                                                        \
    X(psopho_estimate, PING_HDR_PSOPHOMETRIC)                                                     \
    X(SC_MANAGER, PING_HDR_SC)                                                                    \
    X(windowing, PING_HDR_WINDOW)                                                                 \
    X(windowing_check, PING_HDR_WINDOW)                                                           \
    X(metaphone_strcmp, PING_HDR_METAPHONE)                                                       \
    X(metaphone, PING_HDR_METAPHONE)                                                              \
    X(isign, PING_HDR_ISIGN)                                                                      \
    X(ISIGN, PING_HDR_ISIGN)                                                                      \
    X(rearrange_ganging_parameters, PING_HDR_GANGING)                                             \
    X(sort_strings, PING_HDR_SORT_STRINGS)                                                        \
    X(duser_drim, PING_HDR_DRIM)                                                                  \
    X(Integrator2_NI, PING_HDR_INTEGRATOR2_NI)                                                    \
    X(switch_i, PING_HDR_SWITCH)                                                                  \
    X(switch_d, PING_HDR_SWITCH)                                                                  \
    X(print_var, PING_HDR_PRINT_VAR)                                                              \
    X(print_var_and_string, PING_HDR_PRINT_VAR)                                                   \
    X(print_dvar, PING_HDR_PRINT_VAR)                                                             \
    X(print_dvar_and_string, PING_HDR_PRINT_VAR)                                                  \
    X(print_ivar, PING_HDR_PRINT_VAR)                                                             \
    X(print_ivar_and_string, PING_HDR_PRINT_VAR)                                                  \
    X(print_string, PING_HDR_PRINT_VAR)                                                           \
    X(print_blank_line, PING_HDR_PRINT_VAR)                                                       \
    X(print_newline, PING_HDR_PRINT_VAR)                                                          \
    X(print_line_of_chars, PING_HDR_PRINT_VAR)                                                    \
    X(print_line_of_stars, PING_HDR_PRINT_VAR)                                                    \
    X(duser_pwl, PING_HDR_PWL)                                                                    \
    X(iuser_pwl, PING_HDR_PWL)                                                                    \
    X(read_eof_msg, PING_HDR_READ)                                                                \
    X(clean_eol, PING_HDR_LINE)                                                                   \
    X(strip_nonalumn, PING_HDR_LINE)                                                              \
    X(strip_separator, PING_HDR_LINE)                                                             \
    X(get_token, PING_HDR_TOKEN)                                                                  \
    X(get_fat_token, PING_HDR_TOKEN)                                                              \
    X(swallow_token, PING_HDR_TOKEN)                                                              \
    X(get_nth_token, PING_HDR_TOKEN)                                                              \
    X(swallow_n_token, PING_HDR_TOKEN)                                                            \
    X(compact_token, PING_HDR_TOKEN)                                                              \
    X(token_count, PING_HDR_TOKEN)                                                                \
    X(Quenby_Integrator1_NI, PING_HDR_QUENBY_INTEGRATOR1_NI)                                      \
    X(itool_histoval, PING_HDR_HISTO1)                                                            \
    X(itool_histoslp, PING_HDR_HISTO1)                                                            \
    X(post_join, PING_HDR_JOIN)                                                                   \
    X(itool_lodric, PING_HDR_FFT2)                                                                \
    X(itool_icn, PING_HDR_FFT2)                                                                   \
    X(clipping_line, PING_HDR_CLIPPING_LINE)                                                      \
    X(nicetics, PING_HDR_NICETICS)

// The stubs: ping_<name>() writes the ping line of <name>; nothing calls them.
#define TAVO_PING_DECLARE_STUB(name, header) void ping_##name();
// Each row becomes a prototype such as void ping_eng(); and the header argument is dropped.
// ping.cpp expands the same list twice more, into the function bodies and into ping_stub_table, so
// adding a row here is enough to keep declarations, stubs and table in step. A name listed twice
// would still pass at this point, but its second body in ping.cpp would be a redefinition error.
TAVO_PING_NAMES(TAVO_PING_DECLARE_STUB)
#undef TAVO_PING_DECLARE_STUB

// The names of the stubs with their headers, in the order above.
extern const PingEntry ping_stub_table[];
extern const int ping_stub_count;

// Writes one ping line to the standard error stream: the label, the name with
// "()'" left-aligned in ping_width characters (a longer one is not cut), the
// quoted header path and the line end.
void ping_line(const char* name, const char* header);

// A program's ping list: unless it was printed before and force is 0, writes
// "\n\n" and the ping line of every entry in order, then marks the list as
// printed. One mark per process: a program has one list.
void ping_list(const PingEntry* entries, int count, int force);

// The program's generated list (defined by each program that has one, over
// ping_list).
void ping_used_functions(int force);

#endif
