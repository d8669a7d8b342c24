#pragma once
// Round trips to the database server per operator action, counted by a relay
// in front of the PostgreSQL cluster's socket, each beside the most a shop on
// a slow network (20-50 ms a round trip) should wait for.
namespace vandra::bench {

// PostgreSQL only (elsewhere it prints nothing and succeeds): a fresh
// database of its own, so it runs last. False on a failure (told on stderr).
bool benchRoundTrips();

}  // namespace vandra::bench
