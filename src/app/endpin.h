#pragma once

#include <QString>

// The teacher's PIN that ends a classroom's program. It is kept only as a salted, stretched
// hash: "sha256$<rounds>$<salt, hex>$<hash, hex>", never the PIN itself.
namespace EndPin {

// A new hash of `pin` with a random salt, in the stored form.
QString hashPin(const QString &pin);

// Whether `stored` has the stored form (its rounds within reason, salt and hash of their size).
bool isPinHash(const QString &stored);

// Whether `pin` is the PIN `stored` was made from; false for a `stored` of another form. The
// hashes are compared in constant time.
bool pinMatches(const QString &pin, const QString &stored);

} // namespace EndPin
