/* What Wine's build (makedep) generates for dlls/d3d8/tests: the table of
 * the units and, through wine/test.h built with STANDALONE, the framework
 * and main(). Added here: under Wine the framework installs no handler for
 * unhandled exceptions, so a crash would end a unit without a word. The
 * filter below prints how far the unit got, in the form of its summary line
 * but starting with "CRASHED", and ends the process. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#define STANDALONE
#include "wine/test.h"

extern void func_device(void);
extern void func_stateblock(void);
extern void func_visual(void);

const struct test winetest_testlist[] = {
  {"device", func_device},
  {"stateblock", func_stateblock},
  {"visual", func_visual},
  {0, 0},
};

static LONG CALLBACK report_crash(EXCEPTION_POINTERS *pointers)
{
  struct tls_data *data = get_tls_data();
  const char *unit = current_test ? current_test->name : "(no unit)";

  if (data->current_file)
    printf("%s:%d: last check before the crash\n", data->current_file, data->current_line);
  printf("%04x:%s: CRASHED: exception %08lx at %p after %ld tests executed (%ld marked as todo, "
         "%ld as flaky, %ld failures), %ld skipped.\n",
         (unsigned)GetCurrentProcessId(), unit, (unsigned long)pointers->ExceptionRecord->ExceptionCode,
         pointers->ExceptionRecord->ExceptionAddress,
         (long)(successes + failures + flaky_failures + todo_successes + todo_failures),
         (long)todo_successes, (long)flaky_failures, (long)(failures + todo_failures), (long)skipped);
  fflush(stdout);
  return EXCEPTION_EXECUTE_HANDLER;
}

static void __attribute__((constructor)) install_crash_report(void)
{
  SetUnhandledExceptionFilter(report_crash);
}
