#pragma once
// Network peers for the tests that reach a server.

namespace testsupport {

// A local TCP port on which nothing listens (bound, read and closed again), so that a connection to it
// is refused at once; 1 when no port could be had.
int closedPort();

} // namespace testsupport
