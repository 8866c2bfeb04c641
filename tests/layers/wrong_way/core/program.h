#pragma once
// The core may include the lists: the layers check lets it be.
#include "lists/phone_book.h"
