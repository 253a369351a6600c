#pragma once
// Everything a caller of the XML library uses.
#include "libs/xml/DocFactory.h"
#include "libs/xml/DocObj.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "libs/xml/ReadDoc.h"
#include "libs/xml/WriteDoc.h"
