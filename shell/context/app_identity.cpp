/*
 * Derives the platform identity from the single word zorvik.
 */
#include "app_identity.hpp"

namespace zorvik {

platform::Identity app_identity() { return platform::Identity::from_word("zorvik"); }

}  // namespace zorvik
