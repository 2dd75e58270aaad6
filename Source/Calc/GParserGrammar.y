/* The equation grammar: an LALR(1) grammar with operator precedence whose
   reductions build the expression tree. No error productions: the first
   error ends the parse, and GParser::ParseEquation deletes the nodes made so
   far. Each value of exp carries its node's depth, so that a tree deeper than
   GParser::kMaxTreeDepth is refused as it is built, whichever way it grows. */

%code requires {
#include "GParser.h"

class GTreeNode;
// An expression's node and the number of levels of its tree.
struct SParsedExp
{
    GTreeNode* node;
    int depth;
};
}

%code {
#include "GParser.h"
#include "GTreeNode.h"

#include <algorithm>
#include <string>

int yylex();

// A reduction that would build a tree past the depth limit ends the parse
// with its own message: nothing is missing from such a text, it is only
// nested or chained too deeply.
#define CHECK_DEPTH(depth)                    \
    if ((depth) > GParser::kMaxTreeDepth)     \
    {                                         \
        GParser::ReportDepthError();          \
        YYABORT;                              \
    }

namespace
{
int Deepest(std::initializer_list<SParsedExp> parts)
{
    int depth = 0;
    for (const SParsedExp& part : parts)
        depth = std::max(depth, part.depth);
    return depth + 1;
}
} // namespace
}

%union {
    double number;
    int type;
    SParsedText text;
    SParsedExp exp;
}

%token <number> NUMBER 258
%token <text> COLUMN 259
%token <text> IDENTIFIER 260
%token <type> FUNCTION1 261
%token <type> FUNCTION2 262
%token <type> FUNCTION3 263
%token <type> FUNCTION4 264
%token <type> FUNCTION5 265
%token <type> FUNCTION6 266
%token <type> FUNCTION7 267
%token <text> SEPARATOR 268
%token NEG 269

%left '+' '-'
%left '*' '/'
%precedence NEG
%left '^'

%type <exp> exp

%start equation

%%

equation:
    exp { GParser::SetResult($1.node); }
    ;

exp:
    exp '+' exp
        { const int d = Deepest({$1, $3}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewSumNode($1.node, $3.node), d}; }
  | exp '-' exp
        { const int d = Deepest({$1, $3}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewDifferenceNode($1.node, $3.node), d}; }
  | exp '*' exp
        { const int d = Deepest({$1, $3}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewProductNode($1.node, $3.node), d}; }
  | exp '^' exp
        { const int d = Deepest({$1, $3}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewPowerNode($1.node, $3.node), d}; }
  | exp '/' exp
        { const int d = Deepest({$1, $3}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewQuotientNode($1.node, $3.node), d}; }
  | '-' exp %prec NEG
        { const int d = Deepest({$2}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewNegationNode($2.node), d}; }
  | '(' exp ')'
        { const int d = Deepest({$2}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewParenthesesNode($2.node), d}; }
  | IDENTIFIER
        { const std::string name(GParser::GetStoredText($1));
          $$ = SParsedExp{GTreeNode::NewNamedNode(GParser::ClassifyIdentifier(name), name), 1}; }
  | FUNCTION1 '(' exp ')'
        { const int d = Deepest({$3}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewFunctionNode($1, $3.node), d};
          GParser::PopFunctionName(); }
  | FUNCTION2 '(' exp SEPARATOR exp ')'
        { const int d = Deepest({$3, $5}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewFunctionNode($1, $3.node, $5.node), d};
          GParser::PopFunctionName(); }
  | FUNCTION3 '(' exp SEPARATOR exp SEPARATOR exp ')'
        { const int d = Deepest({$3, $5, $7}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewFunctionNode($1, $3.node, $5.node, $7.node), d};
          GParser::PopFunctionName(); }
  | FUNCTION4 '(' exp SEPARATOR exp SEPARATOR exp SEPARATOR exp ')'
        { const int d = Deepest({$3, $5, $7, $9}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewFunctionNode($1, $3.node, $5.node, $7.node, $9.node), d};
          GParser::PopFunctionName(); }
  | FUNCTION5 '(' exp SEPARATOR exp SEPARATOR exp SEPARATOR exp SEPARATOR exp ')'
        { const int d = Deepest({$3, $5, $7, $9, $11}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewFunctionNode($1, $3.node, $5.node, $7.node, $9.node, $11.node), d};
          GParser::PopFunctionName(); }
  | FUNCTION6 '(' exp SEPARATOR exp SEPARATOR exp SEPARATOR exp SEPARATOR exp SEPARATOR exp ')'
        { const int d = Deepest({$3, $5, $7, $9, $11, $13}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewFunctionNode($1, $3.node, $5.node, $7.node, $9.node, $11.node,
                                                     $13.node), d};
          GParser::PopFunctionName(); }
  | FUNCTION7 '(' exp SEPARATOR exp SEPARATOR exp SEPARATOR exp SEPARATOR exp SEPARATOR exp SEPARATOR exp ')'
        { const int d = Deepest({$3, $5, $7, $9, $11, $13, $15}); CHECK_DEPTH(d);
          $$ = SParsedExp{GTreeNode::NewFunctionNode($1, $3.node, $5.node, $7.node, $9.node, $11.node,
                                                     $13.node, $15.node), d};
          GParser::PopFunctionName(); }
  | COLUMN
        { $$ = SParsedExp{GTreeNode::NewColumnNode(std::string(GParser::GetStoredText($1))), 1}; }
  | NUMBER
        { $$ = SParsedExp{GTreeNode::NewNumberNode($1, std::string()), 1}; }
    ;

%%
