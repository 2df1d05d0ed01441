# How long CTest lets each kind of test run before it stops it, so that a faulty build (an
# endless loop, a log that never fills) fails that test within minutes instead of holding a
# processor for CTest's default of 25 minutes. Each is several times what the slowest test
# of its kind takes today with the tests side by side, so that only a fault reaches it.
# A test on the host (a unit or scenario case, a contract over the model, a check of the
# scripts or of the shipped files): the slowest takes 3 s, under AddressSanitizer.
set(LUMWICK_HOST_TEST_TIMEOUT 60)
# A run under Wine (a unit test program, a contract's probe, the engine's smoke test, an
# end-to-end case): the slowest, the Win32 contract, takes 27 s with eight at a time.
set(LUMWICK_WINE_TEST_TIMEOUT 180)
