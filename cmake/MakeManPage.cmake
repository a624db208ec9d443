# Writes the man page of `mzr` from the program's own help, so that the page cannot drift from
# the options: `mzr --help` names the commands and the exit codes, and `mzr COMMAND --help`
# gives each one's text.
#
#   cmake -DMZR=path/to/mzr -DVERSION=0.1.0 -DOUTPUT=mzr.1 -P MakeManPage.cmake

foreach(required MZR VERSION OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "MakeManPage.cmake needs -D${required}=...")
  endif()
endforeach()

# roff reads a line that starts with "." or "'" as a request, and "\" starts an escape.
function(roff_escape text out_var)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${MZR}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${MZR} --help failed: ${result}")
endif()

# The command lines of the usage: two blanks, then the command's name.
string(REGEX MATCHALL "\n  [a-z]+" command_lines "${usage}")
set(commands "")
foreach(line IN LISTS command_lines)
  string(STRIP "${line}" name)
  list(APPEND commands "${name}")
endforeach()
list(REMOVE_DUPLICATES commands)
if(NOT commands)
  message(FATAL_ERROR "no commands found in the output of ${MZR} --help")
endif()

set(page ".TH MZR 1 \"\" \"mzr ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nmzr \\- set, download and upload the settings of MZR series protective relays\n")
string(APPEND page ".SH SYNOPSIS\n.B mzr\n[\\fB\\-\\-trace\\fR] \\fICOMMAND\\fR [\\fIARGS\\fR...]\n.br\n")
string(APPEND page ".B mzr\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n")
string(APPEND page ".SH DESCRIPTION\n"
  "The command-line tool of the MZR series setting program. It keeps settings in .mzr files, "
  "writes them into a relay and reads them back over Modbus RTU on a serial line, shows the "
  "relay's state and fault record, prints the settings report and runs a virtual relay for "
  "tests.\n.PP\n"
  "MODEL is a model string in any case (MZR-AB01) or a type number (10). \\fB\\-\\-port\\fR takes a "
  "device path or COMn and defaults to the stored port; \\fB\\-\\-address\\fR defaults to the "
  "stored slave address. Messages go to standard error.\n")
string(APPEND page ".SH OPTIONS\n.TP\n.B \\-\\-trace\nprint every frame sent and received on "
  "standard error, as a hex dump\n.TP\n.B \\-\\-help\nlist the commands\n.TP\n"
  ".B \\-\\-version\nprint the program's version\n")
string(APPEND page ".SH COMMANDS\n")
foreach(name IN LISTS commands)
  execute_process(COMMAND "${MZR}" ${name} --help OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${MZR} ${name} --help failed: ${result}")
  endif()
  string(STRIP "${text}" text)
  roff_escape("${text}" text)
  string(APPEND page ".SS ${name}\n.nf\n${text}\n.fi\n")
endforeach()
# The exit codes as the usage lists them under "exit codes:": "  7  the relay reads back ...".
string(FIND "${usage}" "\nexit codes:\n" exit_start)
if(exit_start EQUAL -1)
  message(FATAL_ERROR "no exit codes found in the output of ${MZR} --help")
endif()
string(SUBSTRING "${usage}" ${exit_start} -1 exit_text)
string(REGEX MATCHALL "\n  [0-9]+  [^\n]+" exit_lines "${exit_text}")
string(APPEND page ".SH EXIT STATUS\n")
foreach(line IN LISTS exit_lines)
  string(REGEX REPLACE "^\n  ([0-9]+)  (.*)$" "\\1" code "${line}")
  string(REGEX REPLACE "^\n  ([0-9]+)  (.*)$" "\\2" meaning "${line}")
  roff_escape("${meaning}" meaning)
  string(APPEND page ".TP\n.B ${code}\n${meaning}\n")
endforeach()
string(APPEND page ".SH FILES\n.TP\n.I ~/.config/Quenwal Co./SetMZRSeries.conf\n"
  "the stored port, slave address, relay type and production switch, shared with "
  "\\fBsetmzr\\fR(1); \\fBmzr config\\fR reads and writes them\n")
string(APPEND page ".SH SEE ALSO\n\\fBsetmzr\\fR(1)\n")

file(WRITE "${OUTPUT}" "${page}")
